#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

namespace kolva::testing {

// The names a module's list shows, row by row (the second column).
inline QStringList gridNames(QTableView *grid)
{
    QStringList names;
    for (int i = 0; i < grid->model()->rowCount(); ++i)
        names.append(grid->model()->index(i, 1).data().toString());
    return names;
}

} // namespace kolva::testing
