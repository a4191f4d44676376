#pragma once
// A table of name and value lines, shared by the results screens and the
// profile. Its lines are copies of three line objects of the table (a title
// style and two alternating row styles); each line holds its name text as its
// first child and its value text as its second.
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class StatisticsTable : public kiln::Component {
    KILN_COMPONENT(StatisticsTable);

public:
    struct Details {
        std::string name;
        std::string value;
    };

    kiln::Handle<kiln::GameObject> m_pTitleLine;
    kiln::Handle<kiln::GameObject> m_pLine1;
    kiln::Handle<kiln::GameObject> m_pLine2;
    // The lines made, in order.
    std::vector<kiln::Handle<kiln::GameObject>> m_pLines;

    void Init(const std::vector<Details>& aDetails, bool bHasTitle);
    // Tints the title style first; lines already made keep their colour.
    void Init(const std::vector<Details>& aDetails, bool bHasTitle, kiln::Color pCustomTitleColor);
};

}  // namespace nomzo
