#pragma once

#include <QString>

namespace kolva {

// The tests' result grids ("Błędne odpowiedzi", "Historia testów"): black on white with light stripes, and a selection
// that stays readable when the grid loses the focus.
inline QString resultGridStyle()
{
    return QStringLiteral(R"(
QTableWidget { color: black; background: white; alternate-background-color: #F5F5F5; gridline-color: #D8D8D8; }
QTableWidget::item:selected:active { background: #A6CAF0; color: black; }
QTableWidget::item:selected:!active { background: #CCCCCC; color: black; }
)");
}

} // namespace kolva
