// The update offer: asks the maker's update endpoint for a newer version and
// offers its download page in a two-button alert.
#pragma once

#include <string>

// Runs the check (blocking, at most about a second) and, when a newer version
// is available, asks the user; the first button opens the update page when it
// is an http or https address. No result: a failed check shows nothing.
void Do_SearchUpdate();

// The address the check asks: the build's update host with the endpoint's path
// and query, unless tests or scenarios have pointed it elsewhere.
std::string UpdateEndpoint();

// Tests and scenarios: make the check ask `url` (a full address) instead, e.g.
// a server of their own on 127.0.0.1. An empty text restores the build's address.
void SetUpdateEndpointForTesting(const std::string& url);
