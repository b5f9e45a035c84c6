#include "routing/PageIndexTree.h"

#include "framework/storage/LittleEndian.h"
#include "routing/RouteDataStream.h"
#include "routing/detail/RouteRecordFormat.h"

#include <new>

namespace {

constexpr std::uint32_t kRootNode = 0xFFFFFFFF;
constexpr std::uint32_t kMaxNodeIndex = 0x7FFFFF;

std::uint32_t LeafWord(std::uint16_t page) {
    return (static_cast<std::uint32_t>(page) << 1) | 1u;
}
std::uint32_t InnerWord(std::uint32_t index) {
    return index << 1;
}

} // namespace

bool PageIndexTree::Load(const std::uint8_t* data, std::uint32_t length) {
    root_ = Node{};
    nodes_.clear();
    empty_ = true;
    if (data == nullptr || length < 4) {
        return false;
    }
    const std::uint32_t values = length / 2;
    if (ReadLe16(data) != RouteRecordFormat::kIndexInner) {
        return false;
    }
    std::vector<Node> nodes;
    try {
        nodes.assign(length / 4 + 1, Node{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    struct Frame {
        std::uint32_t node;
        bool firstDone;
    };
    // An explicit stack instead of recursion: a deep tree in a damaged file cannot exhaust
    // the thread's stack.
    std::vector<Frame> stack{{kRootNode, false}};
    Node root;
    std::uint32_t position = 1;
    std::uint32_t nextIndex = 0;
    while (!stack.empty()) {
        if (position >= values) {
            return false; // the file ends inside the tree
        }
        const std::uint16_t value = ReadLe16(data + 2 * position++);
        const Frame frame = stack.back();
        Node& node = frame.node == kRootNode ? root : nodes[frame.node];
        std::uint32_t word = 0;
        bool inner = value == RouteRecordFormat::kIndexInner;
        if (inner) {
            if (nextIndex >= nodes.size() || nextIndex > kMaxNodeIndex) {
                return false;
            }
            word = InnerWord(nextIndex);
        } else {
            word = LeafWord(value);
        }
        if (!frame.firstDone) {
            node.first = word;
            stack.back().firstDone = true;
        } else {
            node.second = word;
            stack.pop_back();
        }
        if (inner) {
            stack.push_back(Frame{nextIndex++, false});
        }
    }
    root_ = root;
    nodes_ = std::move(nodes);
    empty_ = false;
    return true;
}

bool PageIndexTree::Load(RouteDataStream& stream) {
    stream.Seek(0, RouteDataStream::kOriginEnd);
    const std::uint32_t length = stream.Tell();
    stream.Seek(0, RouteDataStream::kOriginBegin);
    if (length < 4 || length == 0xFFFFFFFFu) {
        return Load(nullptr, 0);
    }
    if (const std::uint8_t* buffer = stream.GetBuffer()) {
        return Load(buffer, length);
    }
    std::vector<std::uint8_t> content;
    try {
        content.assign(length, 0xFF);
    } catch (const std::bad_alloc&) {
        return Load(nullptr, 0);
    }
    if (!stream.Read(content.data(), length)) {
        return Load(nullptr, 0);
    }
    return Load(content.data(), length);
}
