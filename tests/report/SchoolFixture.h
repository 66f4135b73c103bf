#pragma once

#include "report/School.h"

// The small school of tests/data/report/school (see make_fixtures.py there):
// 5А, 7В (a damaged file), 9Б (with classmate answers), 11 "другой".
inline QString schoolFolder()
{
    return QStringLiteral(ANKETA_TEST_DATA "/report/school");
}

inline Report::School readSchool(const QString &folder = schoolFolder(), bool hastyInMeans = false)
{
    return Report::readSchool(Report::findResultsFiles(QStringList { folder }), {}, {}, hastyInMeans);
}
