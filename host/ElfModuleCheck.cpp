#include "ElfModuleCheck.h"

#include <QFile>
#include <cstring>
#include <link.h>
#include <vector>

// The header of this program itself, mapped by the loader; a module must match it.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace {

template <typename T>
bool ReadAt(QFile& file, quint64 offset, T* target, quint64 count)
{
    const qint64 size = qint64(sizeof(T) * count);
    return file.seek(qint64(offset)) && file.read(reinterpret_cast<char*>(target), size) == size;
}

// Whether [offset, offset + length) lies inside a file of fileSize bytes, without overflow.
bool InsideFile(quint64 offset, quint64 length, quint64 fileSize)
{
    return length <= fileSize && offset <= fileSize - length;
}

QString HeaderProblem(const ElfW(Ehdr) & header)
{
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("не файл ELF");
    if (header.e_ident[EI_CLASS] != __ehdr_start.e_ident[EI_CLASS])
        return QStringLiteral("разрядность ELF не та, что у программы");
    if (header.e_ident[EI_DATA] != __ehdr_start.e_ident[EI_DATA])
        return QStringLiteral("порядок байтов ELF не тот, что у программы");
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
        return QStringLiteral("неизвестная версия ELF %1").arg(header.e_version);
    if (header.e_machine != __ehdr_start.e_machine)
        return QStringLiteral("библиотека для другой машины (e_machine %1, у программы %2)")
            .arg(header.e_machine)
            .arg(__ehdr_start.e_machine);
    if (header.e_type != ET_DYN)
        return QStringLiteral("не разделяемая библиотека (e_type %1)").arg(header.e_type);
    if (header.e_phentsize != sizeof(ElfW(Phdr)))
        return QStringLiteral("размер заголовка программы %1 вместо %2").arg(header.e_phentsize).arg(sizeof(ElfW(Phdr)));
    return {};
}

} // namespace

QString ElfSharedObjectProblem(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const quint64 fileSize = quint64(file.size());
    ElfW(Ehdr) header;
    if (!ReadAt(file, 0, &header, 1))
        return QStringLiteral("файл короче заголовка ELF (%1 байт)").arg(fileSize);
    if (QString problem = HeaderProblem(header); !problem.isEmpty())
        return problem;

    if (!InsideFile(header.e_phoff, quint64(header.e_phnum) * sizeof(ElfW(Phdr)), fileSize))
        return QStringLiteral("заголовки программы выходят за конец файла (%1 байт)").arg(fileSize);
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadAt(file, header.e_phoff, segments.data(), segments.size()))
        return file.errorString();
    for (size_t index = 0; index < segments.size(); ++index) {
        const ElfW(Phdr)& segment = segments[index];
        if (segment.p_type == PT_LOAD && !InsideFile(segment.p_offset, segment.p_filesz, fileSize))
            return QStringLiteral("загружаемый сегмент %1 (смещение %2, %3 байт) выходит за конец файла (%4 байт): "
                                  "файл неполон")
                .arg(index)
                .arg(segment.p_offset)
                .arg(segment.p_filesz)
                .arg(fileSize);
    }
    return {};
}
