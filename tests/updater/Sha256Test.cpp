/*
 * Checks the digest against published examples, each hashed once in a single call and once in
 * small pieces.
 */
#include "updater/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The examples of FIPS 180-4 and its companion test vectors.
TEST(Sha256Test, MatchesTheStandardsVectors) {
    struct Case {
        std::string message;
        const char* digest;
    };
    // The 56-byte message is an edge case: with the padding byte and the 8-byte length it needs 65
    // bytes, so the padding spills into a second block.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        Sha256 whole;
        whole.Update(c.message.data(), c.message.size());
        EXPECT_EQ(whole.FinishHex(), c.digest) << c.message.size();
        // The same bytes in pieces that straddle the 64-byte blocks.
        Sha256 pieces;
        // 56 bytes go in as 37 and 19. The empty message skips the loop, so its digest is finished
        // without any Update.
        for (std::size_t at = 0; at < c.message.size(); at += 37)
            pieces.Update(c.message.data() + at, std::min<std::size_t>(37, c.message.size() - at));
        EXPECT_EQ(pieces.FinishHex(), c.digest) << c.message.size();
    }
}

} // namespace
