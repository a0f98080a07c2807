/*
 * Installs itself over the hooks in force and restores them on destruction.
 */
#include "link/NoEchoScope.h"

NoEchoScope::NoEchoScope() : outer_(Link()) {
    InstallLinkHooks(this);
}

NoEchoScope::~NoEchoScope() {
    InstallLinkHooks(&outer_);
}
