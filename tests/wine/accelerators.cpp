// Accelerator tables: what CreateAcceleratorTableW takes and refuses, what
// CopyAcceleratorTableW answers for a null, short, empty and long buffer and
// which bits of each entry come back, and what a destroyed or unknown handle
// answers. The same source runs against our layer (a test compares it with
// the expected lines) and under Wine (scripts/check-under-wine.sh).
#include <windows.h>

#include <cstdio>

static void PrintEntries(const char* what, int copied, const ACCEL* entries)
{
    printf("%s: %d", what, copied);
    for (int i = 0; i < copied; ++i)
        printf(" {%02X %04X %04X}", entries[i].fVirt, entries[i].key, entries[i].cmd);
    printf("\n");
}

static void PrintError(const char* what, long long result)
{
    printf("%s: %lld, error %lu\n", what, result, static_cast<unsigned long>(GetLastError()));
}

int main()
{
    // Three entries; the flags byte of the last one has every bit set, to
    // show which bits a table keeps.
    ACCEL entries[3] = {
        {FVIRTKEY | FCONTROL, 'S', 100},
        {0, 'q', 101},
        {0xFF, VK_F5, 102},
    };
    HACCEL table = CreateAcceleratorTableW(entries, 3);
    printf("created: %s\n", table ? "yes" : "no");

    ACCEL copy[5] = {};
    printf("count with a null buffer: %d\n", CopyAcceleratorTableW(table, nullptr, 0));
    printf("count with a null buffer and a size: %d\n", CopyAcceleratorTableW(table, nullptr, 1));
    SetLastError(0xdead);
    PrintError("a buffer of size 0", CopyAcceleratorTableW(table, copy, 0));
    PrintEntries("a buffer of size 1", CopyAcceleratorTableW(table, copy, 1), copy);
    PrintEntries("a buffer of size 5", CopyAcceleratorTableW(table, copy, 5), copy);
    SetLastError(0xdead);
    PrintError("a buffer of size -1", CopyAcceleratorTableW(table, copy, -1));

    // The table a site hands an in-place object: one all-zero entry.
    ACCEL zero = {0, 0, 0};
    HACCEL single = CreateAcceleratorTableW(&zero, 1);
    printf("one zero entry: %s\n", single ? "yes" : "no");
    PrintEntries("its entries", CopyAcceleratorTableW(single, copy, 5), copy);
    printf("destroyed: %d\n", DestroyAcceleratorTable(single));

    SetLastError(0xdead);
    PrintError("no entries", reinterpret_cast<INT_PTR>(CreateAcceleratorTableW(entries, 0)));
    SetLastError(0xdead);
    PrintError("a negative count", reinterpret_cast<INT_PTR>(CreateAcceleratorTableW(entries, -1)));

    printf("destroyed: %d\n", DestroyAcceleratorTable(table));
    SetLastError(0xdead);
    PrintError("copied after destruction", CopyAcceleratorTableW(table, nullptr, 0));
    SetLastError(0xdead);
    PrintError("destroyed twice", DestroyAcceleratorTable(table));
    SetLastError(0xdead);
    PrintError("a null handle copied", CopyAcceleratorTableW(nullptr, nullptr, 0));
    SetLastError(0xdead);
    PrintError("a null handle destroyed", DestroyAcceleratorTable(nullptr));
    SetLastError(0xdead);
    PrintError("a made-up handle copied", CopyAcceleratorTableW(reinterpret_cast<HACCEL>(0x1234), copy, 5));
    return 0;
}
