#include "CodePage.h"

#include <QMutex>
#include <QStringDecoder>

#include <map>
#include <memory>
#include <string>

CodePage::CodePage(int codePage)
    : name(converterName(codePage))
{
    QStringDecoder probe(name, QStringConverter::Flag::Stateless);
    if (!probe.isValid())
        name = "windows-1252";
    multiByte = codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
    if (!multiByte)
        table = byteTable(name);
}

QString CodePage::decode(const QByteArray &bytes) const
{
    if (multiByte) {
        QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
        QString out = decoder.decode(bytes);
        out.replace(QChar::ReplacementCharacter, QLatin1Char('?'));
        return out;
    }
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *o = out.data();
    for (char b : bytes)
        *o++ = QChar((*table)[uchar(b)]);
    return out;
}

// Each byte's character, made once per code page (decoding 256 bytes one by
// one costs more than reading a list).
const CodePage::Table *CodePage::byteTable(const char *name)
{
    static QMutex mutex;
    static std::map<std::string, std::unique_ptr<Table>> tables;
    QMutexLocker lock(&mutex);
    std::unique_ptr<Table> &t = tables[name];
    if (t)
        return t.get();
    t = std::make_unique<Table>();
    QStringDecoder decoder(name, QStringConverter::Flag::Stateless);
    for (int b = 0; b < 0x100; ++b) {
        char byte = char(b);
        QString u = decoder.decode(QByteArrayView(&byte, 1));
        bool undefined = decoder.hasError() || u.size() != 1 || u.at(0) == QChar::ReplacementCharacter
            || (u.at(0).unicode() == 0x1A && b != 0x1A) || (u.at(0).unicode() >= 0x80 && u.at(0).unicode() < 0xA0);
        decoder.resetState();
        (*t)[b] = undefined ? u'?' : u.at(0).unicode();
    }
    return t.get();
}

const char *CodePage::converterName(int codePage)
{
    switch (codePage) {
    case 367:
        return "US-ASCII";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
    case 32768:
        return "macintosh";
    case 10007:
        return "x-mac-cyrillic";
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869: {
        static const char *const ibm[] = { "IBM437", "IBM737", "IBM775", "IBM850", "IBM852", "IBM855", "IBM857",
            "IBM860", "IBM861", "IBM862", "IBM863", "IBM864", "IBM865", "IBM866", "IBM869" };
        static const int numbers[] = { 437, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869 };
        for (int i = 0; i < int(std::size(numbers)); ++i)
            if (numbers[i] == codePage)
                return ibm[i];
        break;
    }
    }
    return "windows-1252"; // 1252, 32769 and anything unknown
}
