// Operating-system entry of the program.
#include "frame/entry.h"
#include "jobcontrol/mainpr.h"
#include "platform/common.h"
#include "platform/recfile.h"

int main(int argc, char** argv) {
    try {
        osk::WinMain(argc, argv, osk::MAINPR);
    } catch (const osk::ProgramStop& stop) {
        // The only place a stop is caught: every unit is closed, then the process ends.
        rf::close_all();
        return stop.exitCode;
    }
}
