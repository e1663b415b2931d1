#pragma once

namespace LS {

struct Node;

// A recognition network: its entry node, its exit node and the first node of its chain.
struct Network
{
    Node* entryNode = nullptr;
    Node* exitNode = nullptr;
    Node* chain = nullptr;
};

} // namespace LS
