#pragma once
#include "devices/XDanteDevice.h"
#include "project/XProjectLuaDriverInterfaces.h"

// A Dante device driven by a Lua driver (definition ids 4000000-5999999; up
// to 4499999 official drivers, from 4500000 the user's own). It keeps the
// identity of its driver in the project file (LUA_MANF, LUA_DESC,
// LUA_AUTHOR, LUA_CDATE and, for a custom driver, LUA_SIGN), so that the
// project can tell on opening whether the driver is installed, or find a
// custom driver again by its signature under another id.
//
// Its object type id is the driver's id: a new one (XsetObjectID) looks the
// definition up again, rebuilds the points from the definition's NUM_IN,
// NUM_OUT, NUM_NET_IN and NUM_NET_OUT and binds the panels to the new driver.
//
// Message thread only.
class XDanteLuaDevice : public XDanteDevice, public XProjectLuaDriverDevice
{
public:
    explicit XDanteLuaDevice (XPhysicalDevice* physicalDevice = nullptr);

    // The card-based attributes, then the five LUA_ texts (empty when missing).
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    // The card-based attributes; then, when the driver definition exists, its
    // texts (taken into the device) and, for a custom driver, its SIGN; none
    // without a definition. Every text is escaped.
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    // Stores the id and its definition, rebuilds the points and binds every
    // panel child to the new driver.
    void XsetObjectID (int objectId) override;
    // The master card takes the definition's point counts (audio from
    // NUM_IN/NUM_OUT, network from NUM_NET_IN/NUM_NET_OUT) unless it is a
    // fixed card, then the card-based rebuild.
    bool XreConstructIOPointsFromDefinition() override;

    // Whether the device's driver is present. A custom driver is found by its
    // signature (the id out, changed when it differs from the device's); an
    // official one must be installed. False with the message text (466 or
    // 467, the id and the driver lines) otherwise; false with a level-1 line
    // and no message for an id outside the driver range.
    bool XcheckValidCustomLuaDriver (int& newDriverId, bool& changed, juce::String& errorText) override;

    const juce::String& XgetLuaManufacturer() const { return xmanufacturer; }
    const juce::String& XgetLuaDescription() const { return xdescription; }
    const juce::String& XgetLuaAuthor() const { return xauthor; }
    const juce::String& XgetLuaCreationDate() const { return xcreationDate; }
    const juce::String& XgetLuaSign() const { return xsign; }

private:
    // The four "      - <label><value>" lines of the message, joined by "\n".
    juce::String xdriverLines() const;

    juce::String xmanufacturer, xdescription, xauthor, xcreationDate, xsign;
};
