#include <cstdio>

int main() {
    std::puts("Korvel HX Control Interface: the editor window is not built yet.");
    return 0;
}
