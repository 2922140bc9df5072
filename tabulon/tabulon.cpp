#include "tabulon.h"

const char* TabulonInfo(void)
{
    return "tabulon 1.0";
}
