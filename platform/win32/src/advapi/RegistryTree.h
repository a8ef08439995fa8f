// One registry hive in memory: the tree of keys and values read from a Wine
// prefix's registry file (system.reg, user.reg).
//
// The file is Wine's text format:
//
//     WINE REGISTRY Version 2
//     ;; All keys relative to \\Machine
//     #arch=win64
//
//     [Software\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full] 1700000000
//     #time=1da0c0c0c0c0c0c
//     "Install"=dword:00000001
//     @="the default value"
//     "Path"=str(2):"%SystemRoot%\\x"
//     "Data"=hex:01,02,03
//     "Other"=hex(b):01,00,00,00,00,00,00,00
//
// A key line names the key's path from the hive's root, its separators and
// its "[" "]" escaped with a backslash. Names and strings carry C escapes
// (\\, \", \n, \t, \0 and the like, \x with up to four hexadecimal digits for
// any UTF-16 unit, octal with up to three digits); bytes above 127 are read as
// UTF-8. Hex data may go on in the next line after a trailing backslash. "#link" after a key line makes the key a symbolic link whose target
// is its "SymbolicLinkValue" (a REG_LINK path such as
// \REGISTRY\Machine\System\ControlSet001).
#pragma once

#include <windef.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// Orders names as the registry enumerates them: without regard to case.
struct RegistryNameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// The upper-case form names are compared in.
std::wstring RegistryFoldCase(std::wstring_view name);

struct RegistryValue {
    std::wstring name; // empty: the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegistryKeyNode {
    std::wstring name;
    std::map<std::wstring, std::unique_ptr<RegistryKeyNode>, RegistryNameLess> children;
    std::vector<RegistryValue> values; // in the file's order
    bool isLink = false;

    const RegistryKeyNode* Child(const std::wstring& name) const;
    const RegistryValue* Value(const std::wstring& name) const;
};

struct RegistryTree {
    RegistryKeyNode root;
    // The hive's place in the whole registry, from the header comment
    // ("REGISTRY\Machine", "REGISTRY\User\S-1-5-21-..."); empty when absent.
    std::wstring relativeTo;
};

// Reads a registry file's text into tree. Returns false, with the 1-based
// line and why in problem, when the text is not a registry file (a missing
// or wrong first line); a malformed key or value line further on is skipped,
// as Wine skips it, and counted in skipped when given.
bool ParseWineRegistry(std::string_view text, RegistryTree& tree, std::string* problem = nullptr,
                       size_t* skipped = nullptr);

} // namespace win32
