#include "ui/editors/XNetworkViewDisplay.h"

XNetworkViewDisplay::XNetworkViewDisplay()
{
    setName ("NetworkViewDisplay");
}

XNetworkViewDisplay::~XNetworkViewDisplay() = default;
