// Decode throughput of the SFS block decoders, in bytes of output per second: the
// deflate decoder against zlib's raw inflate and libdeflate's decoder on the same blocks,
// and the LZSS decoder. BM_SfsZipDecode also times all three in the same run and reports
// its time per block over each baseline's (time_vs_zlib, time_vs_libdeflate: below 1 is
// faster than the baseline).

#include "framework/storage/detail/SfsLzssDecode.h"
#include "framework/storage/detail/SfsZipDecode.h"
#include "tests/support/framework/SfsSampleData.h"
#include "tools/writers/framework/SfsBlockEncoder.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Deflate = SfsBlockEncoder::Deflate;

// Sample block contents: 0 text-like, 1 runs, 2 pseudo-random.
Bytes SampleBlock(int kind) {
    switch (kind) {
    case 0:
        return SfsSampleData::Text(SfsFormat::BlockSize, 11);
    case 1:
        return SfsSampleData::Runs(SfsFormat::BlockSize, 12);
    default:
        return SfsSampleData::Random(SfsFormat::BlockSize, 13);
    }
}

Deflate DeflateKind(int kind) {
    return kind == 0 ? Deflate::Fixed : Deflate::Dynamic;
}

// The three deflate decoders on one raw deflate stream; each answers false when it did
// not decode the whole block.
class DeflateDecoders {
public:
    DeflateDecoders(const Bytes& block, Deflate kind)
        : size_(block.size()),
          payload_(SfsBlockEncoder::ZipPayload(8, SfsBlockEncoder::RawDeflate(block, kind))),
          out_(SfsFormat::BlockSize),
          libdeflate_(libdeflate_alloc_decompressor(), libdeflate_free_decompressor) {
        inflateInit2(&zlib_, -15);
    }
    ~DeflateDecoders() { inflateEnd(&zlib_); }
    DeflateDecoders(const DeflateDecoders&) = delete;
    DeflateDecoders& operator=(const DeflateDecoders&) = delete;

    bool Ours() {
        const std::int32_t n = SFS_Zip_Decode(
            payload_.data(), static_cast<std::uint32_t>(payload_.size()), out_.data());
        return n == static_cast<std::int32_t>(size_);
    }
    bool Zlib() {
        inflateReset(&zlib_);
        zlib_.next_in = const_cast<Bytef*>(Stream());
        zlib_.avail_in = static_cast<uInt>(StreamSize());
        zlib_.next_out = out_.data();
        zlib_.avail_out = static_cast<uInt>(out_.size());
        return inflate(&zlib_, Z_FINISH) == Z_STREAM_END && zlib_.total_out == size_;
    }
    bool Libdeflate() {
        std::size_t produced = 0;
        return libdeflate_deflate_decompress(libdeflate_.get(), Stream(), StreamSize(), out_.data(),
                                             out_.size(), &produced) == LIBDEFLATE_SUCCESS &&
               produced == size_;
    }
    const std::uint8_t* Output() const { return out_.data(); }

private:
    std::size_t size_;
    // Every decoder reads the same bytes in the same place: the raw deflate stream after
    // the method word. (Copies of 32 KB are sensitive to where source and destination
    // lie relative to each other, which separate buffers would make differ.)
    const std::uint8_t* Stream() const { return payload_.data() + 2; }
    std::size_t StreamSize() const { return payload_.size() - 2; }

    Bytes payload_;
    Bytes out_;
    z_stream zlib_{};
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> libdeflate_;
};

// Nanoseconds per call of `decode`, over at least 20 ms of calls.
template <typename Decode> double NanosecondsPerCall(Decode decode) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::int64_t calls = 0;
    auto elapsed = Clock::duration::zero();
    while (elapsed < std::chrono::milliseconds(20)) {
        for (int i = 0; i < 16; ++i)
            benchmark::DoNotOptimize(decode());
        calls += 16;
        elapsed = Clock::now() - start;
    }
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(calls);
}

void SetBlockBytes(benchmark::State& state, const Bytes& block) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(block.size()));
}

void BM_SfsZipDecode(benchmark::State& state) {
    const Bytes block = SampleBlock(static_cast<int>(state.range(0)));
    DeflateDecoders decoders(block, DeflateKind(static_cast<int>(state.range(1))));
    if (!decoders.Ours() || !std::equal(block.begin(), block.end(), decoders.Output()) ||
        !decoders.Zlib() || !decoders.Libdeflate()) {
        state.SkipWithError("decode failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoders.Ours());
    }
    SetBlockBytes(state, block);
    // The baselines, timed the same way in the same run.
    const double ours = NanosecondsPerCall([&] { return decoders.Ours(); });
    const double zlib = NanosecondsPerCall([&] { return decoders.Zlib(); });
    const double libdeflate = NanosecondsPerCall([&] { return decoders.Libdeflate(); });
    state.counters["time_vs_zlib"] = ours / zlib;
    state.counters["time_vs_libdeflate"] = ours / libdeflate;
}

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes block = SampleBlock(static_cast<int>(state.range(0)));
    DeflateDecoders decoders(block, DeflateKind(static_cast<int>(state.range(1))));
    for (auto _ : state) {
        if (!decoders.Zlib()) {
            state.SkipWithError("inflate failed");
            break;
        }
    }
    SetBlockBytes(state, block);
}

void BM_LibdeflateDecode(benchmark::State& state) {
    const Bytes block = SampleBlock(static_cast<int>(state.range(0)));
    DeflateDecoders decoders(block, DeflateKind(static_cast<int>(state.range(1))));
    for (auto _ : state) {
        if (!decoders.Libdeflate()) {
            state.SkipWithError("libdeflate failed");
            break;
        }
    }
    SetBlockBytes(state, block);
}

void BM_SfsLzssDecode(benchmark::State& state) {
    const Bytes block = SampleBlock(static_cast<int>(state.range(0)));
    const Bytes stream = SfsBlockEncoder::Lzss(block);
    Bytes out(SfsFormat::BlockSize);
    for (auto _ : state) {
        const std::uint32_t n =
            SfsLzssDecode(stream.data(), static_cast<std::uint32_t>(stream.size()), out.data());
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(block.size()));
}

// Arguments: sample kind (0 text, 1 runs), deflate kind (0 fixed, 1 dynamic). Random data
// is left out: the encoder stores it, whatever kind is asked for, and decoding a stored
// block is a copy.
void DeflateArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"data", "dynamic"});
    for (int data = 0; data < 2; ++data) {
        for (int dynamic = 0; dynamic < 2; ++dynamic) {
            b->Args({data, dynamic});
        }
    }
}

BENCHMARK(BM_SfsZipDecode)->Apply(DeflateArgs);
BENCHMARK(BM_ZlibInflate)->Apply(DeflateArgs);
BENCHMARK(BM_LibdeflateDecode)->Apply(DeflateArgs);
BENCHMARK(BM_SfsLzssDecode)->ArgName("data")->DenseRange(0, 2);

} // namespace
