#include "traffic/TMCOverlayMessage.h"

std::vector<std::uint32_t> TMCOverlayMessage::GetLocationElements() const {
    std::vector<std::uint32_t> words;
    for (const Item16& item : message_.GetLocationElements())
        words.push_back(item.word0);
    return words;
}
