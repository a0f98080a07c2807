// Prints "start <ns>" (CLOCK_MONOTONIC) on stderr, then becomes the program its arguments name,
// keeping the process id: the time to a program's first frame is counted from here.
//   bench_stamp_exec program [arguments...]

#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: bench_stamp_exec program [arguments...]\n", stderr);
        return 2;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "start %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    execvp(argv[1], argv + 1);
    perror(argv[1]);
    return 127;
}
