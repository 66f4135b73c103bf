#pragma once

#include "report/School.h"

#include <QDir>

// The small school of tests/data/report/school (see make_fixtures.py there):
// 5А, 7В (a damaged file), 9Б (with classmate answers), 11 "другой".
inline QString schoolFolder()
{
    return QStringLiteral(ANKETA_TEST_DATA "/report/school");
}

inline Report::School readSchool(const QString &folder = schoolFolder())
{
    Report::School school;
    for (const QString &name : Report::findResultsFiles(folder)) {
        if (auto data = Report::readResultsFile(QDir(folder).filePath(name), name, school.problems))
            school.files.push_back(std::move(*data));
    }
    Report::summariseSchool(school);
    return school;
}
