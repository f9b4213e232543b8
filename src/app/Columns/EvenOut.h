#pragma once

namespace brindlet {

// What a layout handle's double or triple click evens out.
enum class EvenOut {
    pair,      // the two children beside the handle
    split,     // every child of the handle's split
    wholeTree, // every split of the tree
};

} // namespace brindlet
