// Keeps the development kit's loading handshake in the add-on file. Only the
// add-on file takes in every object of the add-on; builds that link the add-on's
// code directly (tests) never pull this one in, and need no development kit.
#include "ACAPI_AddOn.h"

API_LINK_DEVKIT
