#pragma once
// The loaded "Index" file of a page file: a binary cell tree over the section's rectangle
// whose leaves name the first page of their cell. Each node holds two child words; in a
// word bit 0 set marks a leaf with its page number in bits 1..16, bit 0 clear an inner child
// with its node index in bits 1..23.

#include <cstdint>
#include <vector>

class RouteDataStream;

class PageIndexTree {
public:
    struct Node {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
    };

    static bool IsLeaf(std::uint32_t word) { return (word & 1u) != 0; }
    static std::uint16_t LeafPage(std::uint32_t word) {
        return static_cast<std::uint16_t>(word >> 1);
    }
    static std::uint32_t InnerIndex(std::uint32_t word) { return (word >> 1) & 0x7FFFFF; }

    // Builds the tree from the file's 16-bit values. A file below 4 bytes, one whose first
    // value does not open an inner node, or one that ends inside the tree or needs more
    // nodes than its size allows leaves the tree empty and answers false.
    bool Load(const std::uint8_t* data, std::uint32_t length);
    // The same from a stream: its buffer when it has one, else its content read whole.
    bool Load(RouteDataStream& stream);

    const Node& Root() const { return root_; }
    // Null beyond the node vector.
    const Node* NodeAt(std::uint32_t index) const {
        return index < nodes_.size() ? &nodes_[index] : nullptr;
    }
    bool IsEmpty() const { return empty_; }

private:
    Node root_;
    std::vector<Node> nodes_;
    bool empty_ = true;
};
