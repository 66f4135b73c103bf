#include "ClassListPage.h"

#include "classlist/ClassListCells.h"
#include "classlist/ClassListLoad.h"
#include "classlist/ClassListState.h"
#include "ui/Messages.h"

#include <QScopedValueRollback>

std::optional<ClassListReader::ClassList> ClassListPage::loadList()
{
    if (m_loading)
        return std::nullopt;
    ClassListReader::Result result;
    {
        QScopedValueRollback guard(m_loading, true);
        result = ClassListReader::read(session().classList.workbook);
        if (!result.ok)
            session().messages.error(this, ClassListLoad::errorText(result.error));
    }
    if (!result.ok) {
        report(Route::Trigger::ListUnavailable);
        return std::nullopt;
    }
    return std::move(result.list);
}
