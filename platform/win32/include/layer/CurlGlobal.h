// libcurl's set-up for the whole process, shared by everything in it that
// uses libcurl: the layer's WinINet and proxy configuration scripts, and the
// services' HTTP client.
//
// curl_global_init must not run while another thread uses libcurl, and it
// counts its calls, so it runs exactly once, before the first use, and is
// never undone: threads may still be transferring while the process exits.
#pragma once

#include <curl/curl.h>

#include <mutex>

namespace win32 {

// Inline, so that the components and services that call it share the one
// flag without linking one another: an inline function's static variable is
// one object in the whole program.
inline void InitialiseCurl()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

} // namespace win32
