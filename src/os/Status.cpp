/*
 * Turns a Status into Russian words for its cause. OperationCauses holds wordings for a fault met
 * while reading, listing, creating or locking. Causes holds one wording per fault, framed for a
 * call that writes. text() first searches OperationCauses for the status's fault and operation
 * together, then Causes for the fault alone. Only if neither matches does it fall back to the
 * system's code and systemText's words for it.
 */
#include "os/Status.h"

namespace Os
{

namespace
{

// One row of Causes: a fault and its wording, a UTF-8 literal that text() turns into a QString.
struct Cause {
    Fault fault;
    const char *text;
};

// The words of a fault that reads otherwise when the call was not writing.
struct OperationCause {
    Fault fault;
    Operation operation;
    const char *text;
};

// Only the pairs listed here override Causes. Fault::Denied during Operation::Lock has its own
// row, while Fault::NotFolder during Operation::Read has none and reads with Causes' wording.
constexpr OperationCause OperationCauses[] = {
    { Fault::Missing, Operation::Read, "файла нет: его удалили или переименовали" },
    { Fault::Missing, Operation::List, "папки нет: её удалили или переименовали" },
    { Fault::Missing, Operation::Create, "папки, в которой создаётся файл, нет" },
    { Fault::Denied, Operation::Read, "нет прав на чтение этого файла" },
    { Fault::Denied, Operation::List, "нет прав на просмотр этой папки" },
    { Fault::Denied, Operation::Create, "нет прав на создание файлов в этой папке" },
    { Fault::Denied, Operation::Lock, "нет прав на блокировку этого файла" },
    { Fault::Io, Operation::Read, "ошибка чтения диска" },
    { Fault::Io, Operation::List, "ошибка чтения диска" },
    { Fault::TooLarge, Operation::Read, "файл слишком велик, чтобы его прочитать" },
};

// The one place where a failure of the system becomes words; written for a
// call that writes, as the store's are, and for any other where the words fit.
constexpr Cause Causes[] = {
    { Fault::Missing, "папка или файл исчезли во время записи" },
    { Fault::NotFolder, "в пути к файлу вместо папки стоит файл" },
    { Fault::Denied, "нет прав на запись в эту папку или в этот файл" },
    { Fault::ReadOnlyDisk, "диск доступен только для чтения" },
    { Fault::NoSpace, "на диске нет свободного места. Освободите место или сохраните файл в другой папке" },
    { Fault::TooLarge,
        "файл слишком велик: система не разрешает записать его целиком (диск переполнен или действует ограничение "
        "размера файла)" },
    { Fault::IsFolder, "под этим именем находится папка" },
    { Fault::NotRegular, "под этим именем находится не обычный файл, а канал, устройство или сокет" },
    { Fault::Link, "под этим именем находится символическая ссылка, или цепочка ссылок замкнута в круг" },
    { Fault::UntrustedLink,
        "это символическая ссылка, которую другой пользователь оставил в папке, куда могут писать все, и по такой "
        "ссылке программа не идёт" },
    { Fault::NameTooLong, "слишком длинное имя файла" },
    { Fault::Io, "ошибка чтения или записи диска" },
    { Fault::TooManyOpen, "открыто слишком много файлов. Закройте лишние программы и нажмите кнопку ещё раз" },
    { Fault::Exists, "файл с этим именем уже есть" },
    { Fault::Busy, "файл занят другой программой" },
    { Fault::NoLocks, "файловая система не поддерживает блокировки файлов" },
    { Fault::OwnerNotKept, "владельца файла нельзя сохранить в его новой копии" },
    { Fault::GroupNotKept, "группу файла нельзя сохранить в его новой копии" },
    { Fault::AccessListNotKept, "список прав доступа (ACL) файла нельзя перенести на его новую копию" },
    { Fault::ModeNotKept, "права доступа к файлу нельзя сохранить в его новой копии" },
};

} // namespace

// Example: Status(Fault::Denied, code, Operation::Read) finds its row in the first table.
// Status(Fault::Denied) defaults to Operation::Write, matches no operation row and gets Causes'
// wording.
QString Status::text() const
{
    for (const OperationCause &cause : OperationCauses) {
        if (cause.fault == m_fault && cause.operation == m_operation)
            return QString::fromUtf8(cause.text);
    }
    for (const Cause &cause : Causes) {
        if (cause.fault == m_fault)
            return QString::fromUtf8(cause.text);
    }
    // Reached by any fault that neither table names, such as Fault::Other; the message carries
    // m_code and the system's own words for it.
    return QStringLiteral("системная ошибка %1 (%2)").arg(m_code).arg(systemText(m_code));
}

} // namespace Os
