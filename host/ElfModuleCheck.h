#pragma once
// Checks a module file before the system loader maps it: the loader trusts
// the file's headers and faults (SIGBUS) on a segment that the file does not
// hold, as after an interrupted copy.
#include <QString>

// Empty when the file is a complete ELF shared object of this program's class,
// byte order and machine; otherwise why it is not.
QString ElfSharedObjectProblem(const QString& fileName);
