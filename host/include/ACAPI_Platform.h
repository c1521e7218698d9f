// The operating system's services that the host passes on to add-ons.
#pragma once

// Opens the address with the system's default application for its scheme (the
// default browser for a web address) and returns at once, without waiting for
// it. The address is handed over as one argument, never through a shell. A null
// address opens nothing.
void PLT_OpenURL(const char* utf8Url);
