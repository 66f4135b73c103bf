/*
 * Turns a SheetColumn's final state into a failure reason or into names.
 */
#include "classlist/FirstColumn.h"

#include "classlist/SheetColumn.h"

void FirstColumn::take(const SheetColumn &column)
{
    switch (column.state()) {
    case SheetColumn::State::Empty:
        failure = Failure::Empty;
        break;
    case SheetColumn::State::TooManyRows:
        failure = Failure::TooManyRows;
        break;
    case SheetColumn::State::Ok:
        failure = Failure::None;
        names = column.names();
        // Rows are copied only for multi-column tables.
        if (width > 1)
            rows = column.rows();
        break;
    }
}
