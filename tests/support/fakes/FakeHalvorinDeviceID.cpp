/*
 * Backs the settings code's opaque device record with an in-memory object and a table of lambdas
 * that read, write and change it. install() fills that table and registers it; each operation then
 * receives the opaque reference and casts it back to the fake. The write-failure switch is static,
 * so it applies to every record at once, and both install() and uninstall() reset it.
 */
#include "support/fakes/FakeHalvorinDeviceID.h"

namespace
{
    // The settings code only ever handles the record through the registered
    // operations, so the fake travels as an opaque pointer and is cast back here.
    FakeHalvorinDeviceID& fake (XHalvorinDeviceID& r) { return *reinterpret_cast<FakeHalvorinDeviceID*> (&r); }
    const FakeHalvorinDeviceID& fake (const XHalvorinDeviceID& r) { return *reinterpret_cast<const FakeHalvorinDeviceID*> (&r); }
}

std::shared_ptr<XHalvorinDeviceID> FakeHalvorinDeviceID::make()
{
    auto owner = std::make_shared<FakeHalvorinDeviceID>();
    // Shares the owner's reference count but exposes the opaque pointer, so the last release
    // destroys the object as the fake it really is.
    return std::shared_ptr<XHalvorinDeviceID> (owner, reinterpret_cast<XHalvorinDeviceID*> (owner.get()));
}

FakeHalvorinDeviceID& FakeHalvorinDeviceID::of (const std::shared_ptr<XHalvorinDeviceID>& record)
{
    return fake (*record);
}

void FakeHalvorinDeviceID::install()
{
    failWrites = false;
    XSystemDeviceAccess a;
    a.create = [] { return make(); };
    a.readFromXml = [] (XHalvorinDeviceID& r, const juce::XmlElement& e)
    {
        auto& f = fake (r);
        ++f.readCount;
        // The ID travels as signed decimal text. One with all 64 bits set is written as -1, and
        // the cast here turns it back into the same unsigned value.
        f.deviceID = (juce::uint64) e.getStringAttribute ("ID").getLargeIntValue();
        f.name = e.getStringAttribute ("NAME");
        f.modelName = e.getStringAttribute ("MODEL_NAME");
        f.ipText = e.getStringAttribute ("IP");
    };
    a.writeAttributes = [] (const XHalvorinDeviceID& r, juce::OutputStream& out)
    {
        // Fails before touching the stream, so no partial attributes are left in it.
        if (failWrites)
            return false;
        auto& f = fake (r);
        juce::String s;
        s << " ID=\"" << juce::String ((juce::int64) f.deviceID) << "\""
          << " NAME=\"" << f.name << "\""
          << " MODEL_NAME=\"" << f.modelName << "\""
          << " IP=\"" << f.ipText << "\"";
        return out.write (s.toRawUTF8(), s.getNumBytesAsUTF8());
    };
    a.getModelName = [] (const XHalvorinDeviceID& r) { return fake (r).modelName; };
    a.setModelName = [] (XHalvorinDeviceID& r, const juce::String& m) { fake (r).modelName = m; };
    a.setVersionText = [] (XHalvorinDeviceID& r, const juce::String& v) { fake (r).versionText = v; };
    a.setMACAddress = [] (XHalvorinDeviceID& r, const juce::uint8* b) { std::copy (b, b + 6, fake (r).mac); };
    a.setDeviceID = [] (XHalvorinDeviceID& r, juce::uint64 id) { fake (r).deviceID = id; };
    a.setIPAddress = [] (XHalvorinDeviceID& r, const juce::uint8* b)
    {
        auto& f = fake (r);
        std::copy (b, b + 4, f.ip);
        // Only this text form is saved to XML, so it must follow the bytes: 192, 168, 1, 50 gives
        // 192.168.1.50.
        f.ipText = juce::String (b[0]) + "." + juce::String (b[1]) + "." + juce::String (b[2]) + "." + juce::String (b[3]);
    };
    XSystemDeviceAccess::XregisterAccess (std::move (a));
}

void FakeHalvorinDeviceID::uninstall()
{
    failWrites = false;
    XSystemDeviceAccess::XclearAccess();
}
