// Vouching for packages and the download cache.
//
// verify-vs-sha256sum: digesting a 200 MiB package through Sha256OfFile
// against sha256sum(1) over the same file (already in the page cache for
// both), as the ratio of sha256sum's median time to ours. Goal >= 0.9.
//
// cached-vs-download: getting the six catalogue packages (16 MiB each) ready
// with ObtainPackage when the tools folder already holds them, against
// getting them from the local tools server on loopback into an empty tools
// folder, as the ratio of the download's median time to the cached one's
// (how many times faster a cached run is). Reported, no goal.
//
// Output ends with one line per goal: RATIO <goal> <ratio>.
#include "LocalToolsServer.h"

#include "app/VersionCatalog.h"

#include "services/FileDigest.h"
#include "services/PackageDigests.h"
#include "services/PackageFetch.h"
#include "services/PathConfig.h"

#include <layer/PathMapping.h>

#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr size_t kDigestBytes = 200u << 20;
constexpr size_t kPackageBytes = 16u << 20;
// The catalogue's packages.
const std::vector<std::string>& kPackages = InstallerFileNames;

struct Times {
    std::vector<double> ours, sha256sum, cached, downloaded;
};
Times g_times;
std::filesystem::path g_folder;
std::string g_digestFile; // Windows path of the 200 MiB file

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A file of size bytes that no two benchmarks share by accident.
void WriteRandomFile(const std::filesystem::path& path, size_t size, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::vector<unsigned long long> block((1u << 20) / sizeof(unsigned long long));
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < size; written += 1u << 20) {
        for (auto& word : block)
            word = random();
        out.write(reinterpret_cast<const char*>(block.data()), 1 << 20);
    }
}

void BM_Sha256OfFile(benchmark::State& state)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::string digest;
        if (!Sha256OfFile(g_digestFile, digest)) {
            state.SkipWithError("the file could not be digested");
            break;
        }
        double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        g_times.ours.push_back(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDigestBytes));
}

void BM_Sha256sumCommand(benchmark::State& state)
{
    std::string command = "sha256sum '" + win32::MapWindowsPath(g_digestFile.c_str()) + "' >/dev/null";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("sha256sum failed");
            break;
        }
        double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        g_times.sha256sum.push_back(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDigestBytes));
}

// Every package made ready; false when one is not.
bool ObtainAll()
{
    for (const std::string& name : kPackages) {
        if (ObtainPackage(name).state != PackageState::Ready)
            return false;
    }
    return true;
}

void BM_ObtainDownloaded(benchmark::State& state)
{
    std::string tools = win32::MapWindowsPath(kToolsFolder);
    for (auto _ : state) {
        std::filesystem::remove_all(tools);
        auto start = std::chrono::steady_clock::now();
        if (!ObtainAll()) {
            state.SkipWithError("a package was not downloaded");
            break;
        }
        double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        g_times.downloaded.push_back(seconds);
    }
}

void BM_ObtainCached(benchmark::State& state)
{
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!ObtainAll()) {
            state.SkipWithError("a cached package was not taken");
            break;
        }
        double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        g_times.cached.push_back(seconds);
    }
}

BENCHMARK(BM_Sha256sumCommand)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha256OfFile)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObtainDownloaded)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObtainCached)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    kestrova::bench::StopChildrenWithThisProcess();
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/kestrova-bench-package-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    g_folder = pattern;
    std::filesystem::create_directories(g_folder / "drive_c");
    setenv("KESTROVA_DRIVE_C", (g_folder / "drive_c").c_str(), 1);
    for (const char* name : { "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY" })
        unsetenv(name);

    // The packages, served and trusted through the list beside this program.
    std::string moduleDir;
    GetModuleDir(moduleDir);
    std::filesystem::path list = win32::MapWindowsPath((moduleDir + kLocalDigestListName).c_str());
    std::ofstream digests(list);
    unsigned seed = 1;
    for (const std::string& name : kPackages) {
        std::filesystem::path package = g_folder / "packages" / name;
        std::filesystem::create_directories(package.parent_path());
        WriteRandomFile(package, kPackageBytes, seed++);
        std::ifstream in(package, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        digests << Sha256OfBytes(bytes.data(), bytes.size()) << "  " << name << "\n";
    }
    digests.close();
    WriteRandomFile(g_folder / "drive_c" / "digest.bin", kDigestBytes, 99);
    g_digestFile = "C:\\digest.bin";
    // Both readers find the file in the page cache.
    std::system(("cat '" + (g_folder / "drive_c" / "digest.bin").string() + "' >/dev/null").c_str());

    {
        kestrova::bench::LocalToolsServer server(g_folder / "packages");
        setenv("KESTROVA_TOOLS_SERVER", server.BaseUrl().c_str(), 1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::filesystem::remove(list);
    std::filesystem::remove_all(g_folder);

    using kestrova::bench::Median;
    double ours = Median(g_times.ours), peer = Median(g_times.sha256sum);
    double cached = Median(g_times.cached), downloaded = Median(g_times.downloaded);
    std::printf("median: Sha256OfFile %.3f s, sha256sum %.3f s; six packages cached %.3f s, downloaded %.3f s\n", ours,
                peer, cached, downloaded);
    std::printf("RATIO verify-vs-sha256sum %.3f\n", ours > 0 ? peer / ours : 0.0);
    std::printf("RATIO cached-vs-download %.3f\n", cached > 0 ? downloaded / cached : 0.0);
    return 0;
}
