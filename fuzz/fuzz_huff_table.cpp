// A serialised Huffman table followed by symbols coded with it: reading the table and decoding
// must neither crash nor allocate without bound; the bit-by-bit, the look-ahead and the window
// decoders must agree, and what a read table encodes must decode to the same symbols.
#include "foundation/archives/archive_xstring.h"
#include "foundation/archives/bit_archive.h"
#include "foundation/archives/huff_table.h"
#include "fuzz/memory_bits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
// Caps the decode loop, so an input made of many short codes still ends quickly.
constexpr int kMostSymbols = 1 << 16;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LArchiveXString archive;
    LArchiveXString twin;
    LArchiveXString windowed;
    // Three independent readers of the same bytes, one for each decoder path, so each path keeps
    // its own position.
    if (!archive.OpenReadMemory(data, static_cast<int32_t>(size), false) ||
        !twin.OpenReadMemory(data, static_cast<int32_t>(size), false) ||
        !windowed.OpenReadMemory(data, static_cast<int32_t>(size), false))
        return 0;
    LBitLArchive bits(&archive);
    LBitLArchive twinBits(&twin);
    LBitLArchive windowBits(&windowed);
    LHuffTable table;
    LHuffTable twinTable;
    LHuffTable windowTable;
    const bool read = table.Read(bits);
    Check(twinTable.Read(twinBits) == read);
    Check(windowTable.Read(windowBits) == read);
    if (!read)
        return 0;
    // The window stays borrowed through the whole loop and is returned before the flush, so the
    // archive positions compared below count its reads.
    LBitWindow window = windowBits.BorrowWindow();
    std::vector<int32_t> symbols;
    for (int i = 0; i < kMostSymbols; ++i) {
        int32_t symbol = 0;
        int32_t slow = 0;
        const bool decoded = table.Decode(symbol, bits);
        // The cast selects the Decode overload that takes the base archive, the bit-by-bit path,
        // while the call above uses the look-ahead one.
        const bool slowDecoded = twinTable.Decode(slow, static_cast<LBitArchive&>(twinBits));
        Check(decoded == slowDecoded && symbol == slow && bits.BitPosition() == twinBits.BitPosition());
        int32_t windowSymbol = 0;
        const bool windowDecoded = windowTable.Decode(windowSymbol, window, windowBits);
        Check(windowDecoded == decoded && windowSymbol == symbol &&
              window.BitPosition() == bits.BitPosition());
        // All three decoders have already agreed on the failure, so stopping here loses no
        // comparison.
        if (!decoded)
            break;
        if (symbol < table.Min() || symbol > table.Max())
            __builtin_trap();
        symbols.push_back(symbol);
    }
    windowBits.ReturnWindow(window);
    windowBits.Flush();
    bits.Flush();
    Check(windowed.Tell() == archive.Tell() && windowed.HasError() == archive.HasError());
    // A table that was read may still be unable to encode; the round trip is then skipped.
    if (!table.PrepareEncode())
        return 0;
    MemoryBits coded;
    for (const int32_t symbol : symbols)
        Check(table.Encode(symbol, coded));
    // Flushed before decoding, so the last partial byte is readable.
    coded.Flush();
    for (const int32_t symbol : symbols) {
        int32_t back = 0;
        Check(table.Decode(back, coded) && back == symbol);
    }
    return 0;
}
