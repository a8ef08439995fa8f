/*
 * Builds the client page address and opens it in the browser. OpenClientPage collects the running
 * module's path and the MAC text into path-sized buffers, converts the page base to the ANSI code
 * page, and passes them to BuildClientPageAddress. That function splits the file name into pieces
 * and trims the finished address to the byte limit.
 */
#include "app/ClientPageAddress.h"

#include "services/BrowserLaunch.h"
#include "services/MachineIdentity.h"
#include "services/PathConfig.h"
#include "services/TextConversion.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

// The file name without folder and extension, split at "_" into its
// non-empty pieces.
std::vector<std::string> NamePieces(const std::string& executablePath)
{
    // With no backslash, npos + 1 wraps to 0, so the whole path is kept as the name.
    std::string name = executablePath.substr(executablePath.find_last_of('\\') + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    std::vector<std::string> pieces;
    size_t start = 0;
    // The <= also takes the piece after the last underscore; empty pieces, as in "a__b", are
    // skipped, giving "a" and "b".
    while (start <= name.size()) {
        size_t underscore = name.find('_', start);
        if (underscore == std::string::npos)
            underscore = name.size();
        if (underscore > start)
            pieces.push_back(name.substr(start, underscore - start));
        start = underscore + 1;
    }
    return pieces;
}

// Cuts UTF-8 text to at most limit bytes without splitting a character.
void CutAtCharacter(std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return;
    // text[limit] is the first dropped byte; a 3-byte character at 258..260 with limit 259 moves
    // end back to 258.
    size_t end = limit;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

} // namespace

std::string BuildClientPageAddress(const std::string& executablePath, int page, const std::string& mac,
                                   const std::string& base)
{
    std::vector<std::string> pieces = NamePieces(executablePath);
    std::string address = base + "?pag=" + std::to_string(page);
    if (pieces.size() == 3)
        address += "&name=" + pieces[1] + "&runid=" + pieces[2];
    else
        address += "&name=" + (pieces.empty() ? std::string() : pieces[0]);
    address += "&macid=" + mac;
    // The cut comes last, so a long base or name can drop the macid.
    CutAtCharacter(address, kClientPageAddressLimit);
    return address;
}

bool OpenClientPage(int page, std::string& address)
{
    char executable[MAX_PATH] = {};
    // Zeroed buffers mean a failed call gives an empty path, and so an empty name.
    GetModuleFileNameA(nullptr, executable, MAX_PATH);
    char mac[MAX_PATH] = {};
    GetMacAddress(mac);
    address = BuildClientPageAddress(executable, page, mac, WideToAnsi(GetStatsPageUrl()));
    return OpenUrlInBrowser(AnsiToWide(address).c_str());
}
