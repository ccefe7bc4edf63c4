#pragma once
// A Huffman table: built from a histogram or read from its serialised form, it codes one
// symbol at a time on a bit stream. Tables are stored with the data they coded, so building,
// the serialised form and the codes are bit-exact.

#include "foundation/archives/bit_archive.h"

#include <cstdint>
#include <vector>

class LHuffHisto;

class LHuffTable
{
  public:
    LHuffTable() = default;
    LHuffTable(const LHuffTable&) = delete;
    LHuffTable& operator=(const LHuffTable&) = delete;
    virtual ~LHuffTable() = default;

    void Clear();
    bool Build(const LHuffHisto& histogram);
    // Needed after Build and before Encode.
    bool PrepareEncode();
    bool Encode(int32_t symbol, LBitArchive& bits);
    bool Decode(int32_t& out, LBitArchive& bits) const;
    // The same bits read, faster: whole codes at a time through lookup tables, over the bytes the
    // source already holds. Most codes end in the first table, inline here.
    bool Decode(int32_t& out, LBitArchiveBytes& bits) const
    {
        uint32_t window = 0;
        if (rootLookupBits_ == 0 || !bits.PeekBits(rootLookupBits_, window))
            return DecodeFrom(root_, out, bits);
        const LookupEntry& entry = lookup_[window];
        bits.SkipBits(entry.bits);
        if (!entry.leaf)
            return DecodeFrom(entry.target, out, bits);
        out = entry.target;
        return !bits.Failed();
    }
    // The same bits read once more, over a window borrowed from bits (see LBitWindow) that the
    // caller keeps over many symbols: the symbol, the bits taken and the result are Decode's with
    // the window handed back. A code the window holds is looked up there; only one that reaches
    // past the bytes the source holds, or a table that cannot decode, goes through bits.
    bool Decode(int32_t& out, LBitWindow& w, LBitArchiveBytes& bits) const
    {
        if (w.bits < windowBits_ && !w.Fill(windowBits_)) [[unlikely]] {
            const WindowDecoded decoded = DecodeWindowSlowly(w, bits);
            w = decoded.window;
            out = decoded.symbol;
            return decoded.ok;
        }
        out = DecodeWindow(w);
        return !bits.Failed();
    }
    // The symbol whose code is one bit, and that bit, when there is one.
    bool OneBitCode(uint32_t& bit, int32_t& symbol) const;
    bool Write(LBitArchive& bits) const;
    bool Read(LBitArchive& bits);

    // Built from a histogram or read with nodes.
    bool HasNodes() const { return nodeCount_ > 0; }
    int64_t Used() const { return used_; }
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    int32_t Width() const { return width_; }
    int32_t Depth() const { return depth_; }
    int32_t NodeCount() const { return nodeCount_; }

  private:
    struct Node
    {
        int32_t previous = -1; // list links, used while building
        int32_t next = -1;
        int32_t parent = -1;
        int32_t left = -1;
        int32_t right = -1;
        int32_t key = 0; // the symbol of a leaf, 0 for an inner node
        int64_t count = 0;

        bool IsLeaf() const { return left < 0; }
    };

    struct LookupEntry
    {
        int32_t target; // the symbol when a leaf is reached, else the node
        int16_t bits;
        int16_t leaf;
    };

    // A leaf's code, root first in the low `length` bits; kNoLeafCode where Encode still walks.
    struct LeafCode
    {
        uint32_t bits;
        int32_t length;
    };
    static constexpr int32_t kNoLeafCode = -1;

    struct LookupTable
    {
        int32_t offset; // of its first entry
        int32_t bits;
    };

    // Decoding from a node on, through the tables below it, else bit by bit.
    bool DecodeFrom(int32_t node, int32_t& out, LBitArchiveBytes& bits) const;
    // Decoding from a window that holds at least windowBits_ bits.
    int32_t DecodeWindow(LBitWindow& w) const
    {
        // A root that is a leaf takes no bits; else the root's table.
        if (windowBits_ == 0)
            return rootSymbol_;
        const LookupEntry& entry = windowLookup_[w.window >> windowShift_];
        w.window <<= entry.bits; // at most the root table's width, 12
        w.bits -= entry.bits;
        if (entry.leaf)
            return entry.target;
        // Most longer codes end in the table below.
        int32_t node = entry.target;
        if (const LookupTable& below = tableOf_[node]; below.bits > 0) {
            const LookupEntry& next =
                lookup_[below.offset + (w.window >> (LBitWindow::kWindowBits - below.bits))];
            w.window <<= next.bits; // at most 8
            w.bits -= next.bits;
            if (next.leaf)
                return next.target;
            node = next.target;
        }
        const WindowCode rest = DecodeWindowFrom(node, w.window);
        w.Drop(rest.bits);
        return rest.symbol;
    }
    // The rest of a code from an inner node on, from the top of a window that holds it.
    struct WindowCode
    {
        int32_t symbol;
        int32_t bits;
    };
    WindowCode DecodeWindowFrom(int32_t node, uint64_t window) const;
    // Decoding with a window that may hold fewer bits than windowBits_, the look-ahead used up;
    // out of line, and given the window by value so that the caller's stays in registers.
    struct WindowDecoded
    {
        LBitWindow window;
        int32_t symbol;
        bool ok;
    };
    WindowDecoded DecodeWindowSlowly(LBitWindow w, LBitArchiveBytes& bits) const;
    void PrepareWindow();
    bool MergeNodes();
    bool ReadTree(LBitArchive& bits, int64_t announcedNodes);
    void Finish();
    std::vector<int32_t> SubtreeHeights() const;
    void BuildLookup(const std::vector<int32_t>& heights);
    LeafCode LeafCodeOf(int32_t leaf) const;
    // The index in leaves_ of symbol's leaf, or -1.
    int64_t LeafIndexOf(int32_t symbol) const;

    int64_t used_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 0;
    int32_t width_ = 0;
    int32_t depth_ = 0;
    std::vector<Node> nodes_; // the node store; empty until built or read
    int32_t nodeCount_ = 0;
    int32_t root_ = -1;
    std::vector<int32_t> leaves_; // sorted by symbol, for encoding
    // The code of each leaf of leaves_, so that a symbol is one write instead of a walk up the
    // tree.
    std::vector<LeafCode> leafCodes_;
    // For each symbol from min_ on, its index in leaves_ (-1: none), when the range is small
    // enough to be looked up directly rather than searched.
    std::vector<int32_t> leafOfSymbol_;
    std::vector<uint8_t> codeBuffer_;
    // For decoding several bits at a time.
    std::vector<LookupEntry> lookup_;
    int32_t rootLookupBits_ = 0;       // the root's table's width, from entry 0; 0 without tables
    std::vector<LookupTable> tableOf_; // per node, its table; 0 bits where it has none
    // For DecodeWindow: the bits a window must hold, above any window's for a table it cannot
    // decode, and the root's table with the shift that indexes it.
    static constexpr int32_t kNoWindow = 1 << 20;
    int32_t windowBits_ = kNoWindow;
    int32_t windowShift_ = 0;
    int32_t rootSymbol_ = 0; // of a root that is a leaf
    const LookupEntry* windowLookup_ = nullptr;
};
