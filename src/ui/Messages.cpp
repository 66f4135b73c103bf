#include "Messages.h"

#include <QMessageBox>
#include <QTimer>

void BoxMessages::error(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, QStringLiteral("Ошибка"), text);
}

void BoxMessages::message(QWidget *parent, const QString &text)
{
    QMessageBox::information(parent, QStringLiteral("Сообщение"), text);
}

void BoxMessages::flash(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Сообщение"), text, QMessageBox::Ok, parent);
    QTimer::singleShot(0, &box, &QMessageBox::accept);
    box.exec();
}
