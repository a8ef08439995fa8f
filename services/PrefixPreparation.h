// Making a Wine prefix ready for the .NET Framework redistributables, the
// way they need it under Wine: Wine Mono (which stands in for .NET and makes
// the 3.5 and 4.x packages believe a newer version is there) removed, the
// DLL overrides the packages need set, and, while the 3.0 and 3.5 packages
// run, the Windows version they expect.
//
// Every change goes through the prefix's own programs (uninstaller.exe and
// reg.exe), never through its files, and the steps wait for the prefix's
// Wine server in between, so each step reads what the one before wrote.
// Each step writes one local log line. Where C: is not a Wine prefix, nothing
// is touched.
#pragma once

#include <string>
#include <vector>

// True when C: is the drive of a Wine prefix (its registry has
// HKLM\Software\Wine).
bool IsWinePrefixDrive();

// What PrepareWinePrefix did.
struct PrefixPreparationResult {
    bool winePrefix = false;
    // The Wine Mono uninstall entries that were removed (display names).
    std::vector<std::wstring> removedEntries;
    // The registry keys and files deleted, the overrides set.
    std::vector<std::string> steps;
    // Steps that did not succeed, as their log lines say.
    std::vector<std::string> failures;
};

// Prepares the prefix before the first package of a run that installs the
// catalogue positions given (1 to 6) starts:
//   1. each Wine Mono uninstall entry is removed ("uninstaller --remove");
//   2. when there was one, the NDP\v3.5 and NDP\v4 keys it left are deleted
//      (both views);
//   3. when there was one, a mscoree.dll in system32 or syswow64 that
//      carries Wine Mono's "WINE_MONO_OVERRIDES" marker is deleted;
//   4. the DLL overrides: mscoree and mscorwks native for 2.0, 3.0 and 3.5,
//      fusion builtin for 4.x.
PrefixPreparationResult PrepareWinePrefix(const std::vector<int>& positions);

// Whether a catalogue position's package runs under the Windows version
// "winxp" (3.0 and 3.5).
bool NeedsWindowsXp(int position);

// Sets the prefix's Windows version to "winxp" for as long as the object
// lives, then puts back what was there (or removes the setting when there
// was none). Nothing happens outside a Wine prefix.
class ScopedWindowsXp {
public:
    ScopedWindowsXp();
    ~ScopedWindowsXp();
    ScopedWindowsXp(const ScopedWindowsXp&) = delete;
    ScopedWindowsXp& operator=(const ScopedWindowsXp&) = delete;

    // Whether the version was set.
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    bool m_hadVersion = false;
    std::wstring m_previous;
};
