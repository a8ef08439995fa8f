// The address of the statistics server's client page that "FeedBack" opens:
// the page base followed by a query naming the page, the tool and the
// machine. The tool's name and run come from the executable's file name
// split at "_": Tool_NetFx_8842.exe gives name NetFx and runid 8842, and any
// name that does not split into exactly three pieces gives its first piece
// as name and no runid.
#pragma once

#include <string>

// The longest address, in bytes of the ANSI code page, not counting the
// terminating NUL: the address is built in a path buffer.
constexpr size_t kClientPageAddressLimit = 259;

// Builds the address (narrow text in the ANSI code page) from the executable
// path, the page number, the MAC text and the page base. Values go in as
// they are, without percent-encoding. A file name of underscores only gives
// an empty name. A longer address is cut at kClientPageAddressLimit bytes,
// never inside a character.
std::string BuildClientPageAddress(const std::string& executablePath, int page, const std::string& mac,
                                   const std::string& base);

// On UM_OPEN_CLIENT_PAGE: builds the address for the running executable and
// this machine and opens it in the browser. Returns whether a browser could
// be started; address receives the address either way.
bool OpenClientPage(int page, std::string& address);
