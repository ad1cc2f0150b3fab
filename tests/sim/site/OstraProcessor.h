#pragma once
// The processor with the fixed front panel, as the site plays it: a current-
// family processor of the library's processor model that holds a design (the
// shipped default design of the model as its schematic, and a netlist whose
// parameter section lists every parameter the processor's control-config
// document addresses), so that it goes online ready and every parameter the
// front panel reads has the value the device keeps.
//
// The values a fresh processor starts with: each DSP parameter the default
// its module's definition in the shipped DSP library gives (an equaliser
// band's gain 0, a meter -10000), the speaker-name stores and the FIR data
// blocks empty.
#include <string>
#include <vector>

namespace OstraProcessor
{
    struct Parameter
    {
        std::string path;      // "/DSP/InADvn_0/11/0/0/0/0", "/CTL/BSTORE_C/...", "/D_B/..."
        std::string value;
        bool text = false;     // "/CTL" and "/D_B" parameters travel as text
    };

    // Once each, in the document's order.
    const std::vector<Parameter>& parameters();
    // The netlist the processor holds (two cores, as the default design).
    std::string netlist();
    // The schematic it holds: the default design of the model, as shipped.
    std::string schematic();
}
