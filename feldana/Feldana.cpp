// The program: its one application object, made during static initialisation, and the framework's start.

#include "feldana/FeldanaApp.h"

#include "ui/afx/App.h"

namespace
{
CFeldanaApp sApplication;
} // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
