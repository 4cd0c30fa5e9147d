#include "entry/Entry.h"

int main(int argc, char** argv)
{
    return BrowserMain(argc, argv);
}
