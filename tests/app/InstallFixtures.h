// What an install run needs to reach its installers without a Wine prefix:
// packages the tool trusts (their digests in the list beside the test
// program, as the run command writes the stand-ins' beside the tool), and a
// Wine loader of the test's own that "runs" them by exiting with the code
// the test chose for each. Whatever the loader is given, a package name
// among its arguments picks the code; the real loader is tried under Wine
// (InstallUnderWineTest.cpp).
#pragma once

#include "AppServer.h"

#include "services/FileDigest.h"

#include "support/ModuleFiles.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kestrova::test {

// The digest list beside the test program; removed again by the destructor.
class TrustedPackages {
public:
    TrustedPackages() { std::filesystem::remove(ListPath()); }
    ~TrustedPackages() { std::filesystem::remove(ListPath()); }
    TrustedPackages(const TrustedPackages&) = delete;
    TrustedPackages& operator=(const TrustedPackages&) = delete;

    // Serves a package from AppServer() and trusts its bytes.
    void Serve(const std::string& name, const std::string& bytes)
    {
        WriteFileBytes(AppServerRoot().File(name), bytes);
        std::string list = ReadFileBytes(ListPath().string());
        list += Sha256OfBytes(bytes.data(), bytes.size()) + "  " + name + "\n";
        WriteFileBytes(ListPath().string(), list);
    }

    static std::filesystem::path ListPath() { return ModuleFolder() / "packages.sha256"; }
};

// KESTROVA_WINE for the life of the object: a script that sleeps, then exits
// with the code set for the package named among its arguments (0 unless
// set). Packages start through the loader only when they are Windows
// images, so the packages served begin with "MZ".
class FakeWineLoader {
public:
    FakeWineLoader()
    {
        const std::string codes = m_dir.File("codes");
        std::filesystem::create_directories(codes);
        WriteExecutableFile(m_dir.File("wine"),
                            "#!/bin/sh\n"
                            "code=0\n"
                            "for a in \"$@\"; do\n"
                            "  name=${a##*/}; name=${name##*\\\\}\n"
                            "  case $name in *.exe) [ \"$name\" = cmd.exe ] || package=$name ;; esac\n"
                            "done\n"
                            "[ -f '" + codes + "'/\"$package\" ] && code=$(cat '" + codes + "'/\"$package\")\n"
                            "echo \"$package\" >> '" + m_dir.File("runs") + "'\n"
                            "sleep \"${KESTROVA_FAKE_WINE_SECONDS:-0}\"\n"
                            "exit $code\n");
        const char* previous = std::getenv("KESTROVA_WINE");
        m_previous = previous ? previous : "";
        m_hadPrevious = previous != nullptr;
        setenv("KESTROVA_WINE", m_dir.File("wine").c_str(), 1);
    }
    ~FakeWineLoader()
    {
        if (m_hadPrevious)
            setenv("KESTROVA_WINE", m_previous.c_str(), 1);
        else
            unsetenv("KESTROVA_WINE");
        unsetenv("KESTROVA_FAKE_WINE_SECONDS");
    }
    FakeWineLoader(const FakeWineLoader&) = delete;
    FakeWineLoader& operator=(const FakeWineLoader&) = delete;

    // The code the package of this name exits with (at most 255: the fake
    // loader is a Linux program).
    void SetExitCode(const std::string& package, int code)
    {
        WriteFileBytes(m_dir.File("codes/" + package), std::to_string(code));
    }
    // The package of each run, in order, one per line.
    std::string Runs() const { return ReadFileBytes(m_dir.File("runs")); }
    // How long each installer runs.
    void SetSeconds(int seconds) { setenv("KESTROVA_FAKE_WINE_SECONDS", std::to_string(seconds).c_str(), 1); }

private:
    TempDir m_dir { "fake-wine" };
    std::string m_previous;
    bool m_hadPrevious = false;
};

// The bytes of a served package: a Windows image, as far as its first two
// bytes tell.
inline std::string PackageBytes(const std::string& what)
{
    return "MZ package of " + what;
}

} // namespace kestrova::test
