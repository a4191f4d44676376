#pragma once
// A list with an add-if-absent operation, for the short id lists of the
// catalogues (the mazes to download and to update). Main thread only: the
// element being searched for is kept in a static per element type.
#include <algorithm>
#include <vector>

namespace nomzo {

template <typename T>
class ZkList : public std::vector<T> {
public:
    using std::vector<T>::vector;

    // The element the running AddUnique looks for.
    static inline T elemToFind{};

    // Appends elem unless an equal element is already in the list.
    void AddUnique(const T& elem) {
        elemToFind = elem;
        if (std::find(this->begin(), this->end(), elemToFind) == this->end()) {
            this->push_back(elem);
        }
    }
};

}  // namespace nomzo
