#pragma once

#include "classlist/ClassListReader.h"
#include "ui/PageBase.h"

#include <optional>

// A page that reads the class's list: the surname and classmate pages.
class ClassListPage : public PageBase
{
    Q_OBJECT
public:
    using PageBase::PageBase;

protected:
    // Reads the workbook found for the class. A list that cannot be read gets
    // one error box, then the page reports it and the run goes on as for a
    // class without a list. A call made while that box is open (the page
    // activated again under it) reads nothing.
    std::optional<ClassListReader::ClassList> loadList();

private:
    bool m_loading = false;
};
