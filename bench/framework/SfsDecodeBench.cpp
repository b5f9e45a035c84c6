// Decode throughput of the SFS block decoders, in bytes of output per second: the
// deflate decoder against zlib's raw inflate on the same blocks, and the LZSS decoder.

#include "framework/storage/SfsLzssDecode.h"
#include "framework/storage/SfsZipDecode.h"
#include "tools/writers/framework/SfsBlockEncoder.h"
#include "tests/support/framework/SfsSampleData.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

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

void BM_SfsZipDecode(benchmark::State& state) {
    const Bytes block = SampleBlock(static_cast<int>(state.range(0)));
    const Bytes payload = SfsBlockEncoder::ZipPayload(
        8, SfsBlockEncoder::RawDeflate(block, DeflateKind(static_cast<int>(state.range(1)))));
    Bytes out(SfsFormat::BlockSize);
    for (auto _ : state) {
        const std::int32_t n =
            SFS_Zip_Decode(payload.data(), static_cast<std::uint32_t>(payload.size()), out.data());
        benchmark::DoNotOptimize(n);
        if (n != static_cast<std::int32_t>(block.size())) {
            state.SkipWithError("decode failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(block.size()));
}

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes block = SampleBlock(static_cast<int>(state.range(0)));
    const Bytes stream =
        SfsBlockEncoder::RawDeflate(block, DeflateKind(static_cast<int>(state.range(1))));
    Bytes out(SfsFormat::BlockSize);
    z_stream z{};
    inflateInit2(&z, -15);
    for (auto _ : state) {
        inflateReset(&z);
        z.next_in = const_cast<Bytef*>(stream.data());
        z.avail_in = static_cast<uInt>(stream.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&z, Z_FINISH);
        benchmark::DoNotOptimize(rc);
        if (rc != Z_STREAM_END) {
            state.SkipWithError("inflate failed");
            break;
        }
    }
    inflateEnd(&z);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(block.size()));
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

// Arguments: sample kind (0 text, 1 runs, 2 random), deflate kind (0 fixed, 1 dynamic).
void DeflateArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"data", "dynamic"});
    for (int data = 0; data < 3; ++data) {
        for (int dynamic = 0; dynamic < 2; ++dynamic) {
            b->Args({data, dynamic});
        }
    }
}

BENCHMARK(BM_SfsZipDecode)->Apply(DeflateArgs);
BENCHMARK(BM_ZlibInflate)->Apply(DeflateArgs);
BENCHMARK(BM_SfsLzssDecode)->ArgName("data")->DenseRange(0, 2);

} // namespace
