/*
 * A small LV2 host built on lilv for tests. The constructor loads one bundle and finds the plug-in
 * by URI, and the declared-value queries read its description from the lilv world. instantiate
 * creates an instance with URID map, bounded-block and options features, connects audio, control
 * and atom ports to buffers the host owns, and activates it. Each run rebuilds the input atom
 * sequence from an optional patch:Get and the patch:Set messages queued by setProperty, runs the
 * plug-in, and by default collects the patch:Set messages it writes into the announced map. URIs
 * map to their index in a growing vector, so one URI keeps one URID for the life of the host.
 */
#include "MinimalLv2Host.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace brevalon::test
{
namespace
{
// A node freed when it goes out of scope.
struct NodeDeleter
{
    // Lets a unique_ptr own a node returned by lilv, so the node is freed on every path out of a
    // function.
    void operator() (LilvNode* node) const { lilv_node_free (node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

// Byte size of each atom port buffer, which is also given to the plug-in as its sequence size.
constexpr size_t atomBufferBytes = 16384;
} // namespace

MinimalLv2Host::MinimalLv2Host (const std::string& bundlePath, const std::string& pluginUri)
    : world (lilv_world_new())
{
    // The path becomes a folder URI ending in a slash; bundlePath must not be empty, because
    // back() is read.
    const auto folder = bundlePath.back() == '/' ? bundlePath : bundlePath + "/";
    const Node bundle (lilv_new_file_uri (world, nullptr, folder.c_str()));
    lilv_world_load_bundle (world, bundle.get());

    const Node uri (lilv_new_uri (world, pluginUri.c_str()));
    plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.get());
    // Reads the plug-in's data files (the manifest names them), so the world's queries see them.
    if (plugin != nullptr)
        lilv_plugin_get_num_ports (plugin);
}

MinimalLv2Host::~MinimalLv2Host()
{
    // Only an instantiated host has an instance to deactivate and free; the world is freed after
    // it, since the plugin and the nodes come from the world.
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
    lilv_world_free (world);
}

LV2_URID MinimalLv2Host::mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    // Static callback for the URID map feature; the handle is expected to point at this host, so
    // calls from the plug-in reach map.
    return static_cast<MinimalLv2Host*> (handle)->map (uri);
}

LV2_URID MinimalLv2Host::map (const std::string& uri)
{
    // A linear search: a known URI returns its stored index, and an unseen URI is appended and
    // gets the new last index, so URIDs follow the order of first use.
    const auto found = std::find (uris.begin(), uris.end(), uri);
    if (found != uris.end())
        return static_cast<LV2_URID> (found - uris.begin());
    uris.push_back (uri);
    return static_cast<LV2_URID> (uris.size() - 1);
}

const std::string& MinimalLv2Host::unmap (LV2_URID urid) const
{
    // An unknown URID falls back to the first stored URI instead of failing; uris must hold at
    // least one entry when this is called.
    return urid < uris.size() ? uris[urid] : uris[0];
}

std::vector<std::string> MinimalLv2Host::writableProperties() const
{
    std::vector<std::string> result;
    const Node writable (lilv_new_uri (world, LV2_PATCH__writable));
    // Collects every object of a patch:writable statement about the plug-in; sorting them lets
    // tests compare the result with a sorted list.
    LilvNodes* properties = lilv_world_find_nodes (world, lilv_plugin_get_uri (plugin), writable.get(), nullptr);
    LILV_FOREACH (nodes, i, properties)
    {
        result.emplace_back (lilv_node_as_uri (lilv_nodes_get (properties, i)));
    }
    lilv_nodes_free (properties);
    std::sort (result.begin(), result.end());
    return result;
}

float MinimalLv2Host::declaredNumber (const std::string& propertyUri, const char* predicateUri) const
{
    const Node property (lilv_new_uri (world, propertyUri.c_str()));
    const Node predicate (lilv_new_uri (world, predicateUri));
    const Node value (lilv_world_get (world, property.get(), predicate.get(), nullptr));
    // A missing or non-numeric value gives NaN, so the tests' EXPECT_EQ and EXPECT_NEAR fail
    // instead of passing on some default.
    if (value == nullptr || ! (lilv_node_is_float (value.get()) || lilv_node_is_int (value.get())))
        return std::numeric_limits<float>::quiet_NaN();
    return lilv_node_as_float (value.get());
}

std::vector<std::string> MinimalLv2Host::declaredUris (const std::string& propertyUri, const char* predicateUri) const
{
    std::vector<std::string> result;
    const Node property (lilv_new_uri (world, propertyUri.c_str()));
    const Node predicate (lilv_new_uri (world, predicateUri));
    LilvNodes* objects = lilv_world_find_nodes (world, property.get(), predicate.get(), nullptr);
    LILV_FOREACH (nodes, i, objects)
    {
        const LilvNode* object = lilv_nodes_get (objects, i);
        // Objects that are not URIs, such as literals, are skipped.
        if (lilv_node_is_uri (object))
            result.emplace_back (lilv_node_as_uri (object));
    }
    lilv_nodes_free (objects);
    std::sort (result.begin(), result.end());
    return result;
}

bool MinimalLv2Host::instantiate (double sampleRate, int maximumBlockSize)
{
    // Both values are kept in members because the options point at them, and the plug-in may read
    // them after instantiate returns.
    maximumBlock = maximumBlockSize;
    sequenceSize = static_cast<int32_t> (atomBufferBytes);

    const LV2_URID intType = map (LV2_ATOM__Int);
    // The same value is given as minimum and maximum block length; the all-zero entry ends the
    // option list.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maximumBlock },
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &maximumBlock },
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature{ LV2_URID__map, &uridMap };
    const LV2_Feature boundedFeature{ LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature optionsFeature{ LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    // The list ends with nullptr; the bounded-block feature carries no data.
    const LV2_Feature* features[] = { &mapFeature, &boundedFeature, &optionsFeature, nullptr };

    instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    if (instance == nullptr)
        return false;

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    controls.assign (numPorts, 0.0f);
    // Defaults are read into a vector filled with NaN, so a port without a declared default can be
    // recognised and starts at 0.
    std::vector<float> defaults (numPorts, std::numeric_limits<float>::quiet_NaN());
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

    const Node audioClass (lilv_new_uri (world, LILV_URI_AUDIO_PORT));
    const Node controlClass (lilv_new_uri (world, LILV_URI_CONTROL_PORT));
    const Node atomClass (lilv_new_uri (world, LILV_URI_ATOM_PORT));
    const Node inputClass (lilv_new_uri (world, LILV_URI_INPUT_PORT));
    // The buffers are vectors of uint64_t so the atoms in them are 8-byte aligned.
    atomInput.assign (atomBufferBytes / sizeof (uint64_t), 0);
    atomOutput.assign (atomBufferBytes / sizeof (uint64_t), 0);
    audio.clear();
    audio.reserve (numPorts); // the connected buffers never move

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, index);
        const bool isInput = lilv_port_is_a (plugin, port, inputClass.get());
        if (lilv_port_is_a (plugin, port, audioClass.get()))
        {
            // One zeroed buffer per audio port, input or output, sized to the largest block.
            audio.emplace_back ((size_t)maximumBlockSize, 0.0f);
            lilv_instance_connect_port (instance, index, audio.back().data());
        }
        else if (lilv_port_is_a (plugin, port, controlClass.get()))
        {
            controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            lilv_instance_connect_port (instance, index, &controls[index]);
        }
        else if (lilv_port_is_a (plugin, port, atomClass.get()))
        {
            (isInput ? atomInputPorts : atomOutputPorts).push_back (index);
            lilv_instance_connect_port (instance, index, isInput ? atomInput.data() : atomOutput.data());
        }
    }
    // The instance is active from here on; restart toggles this state.
    lilv_instance_activate (instance);
    return true;
}

void MinimalLv2Host::run (int numSamples, bool requestValues, bool readMessages)
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &uridMap);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (atomInput.data()), atomBufferBytes);
    LV2_Atom_Forge_Frame sequenceFrame;
    // The sequence is rebuilt at the start of the input buffer on every call; unit 0 means event
    // times count in frames.
    lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    if (requestValues)
    {
        LV2_Atom_Forge_Frame objectFrame;
        lv2_atom_forge_frame_time (&forge, 0);
        // A patch:Get with no subject, at frame 0, asks the plug-in for all its values.
        lv2_atom_forge_object (&forge, &objectFrame, 0, map (LV2_PATCH__Get));
        lv2_atom_forge_pop (&forge, &objectFrame);
    }
    // Each queued set becomes a patch:Set object at frame 0 carrying the property URID and a float
    // value, in the order it was queued.
    for (const auto& [property, value] : pendingSets)
    {
        LV2_Atom_Forge_Frame objectFrame;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &objectFrame, 0, map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, map (property));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &objectFrame);
    }
    // Clearing the queue means each set is sent exactly once.
    pendingSets.clear();
    lv2_atom_forge_pop (&forge, &sequenceFrame);

    // The output: an empty chunk of the buffer's capacity for the plug-in to write into.
    auto* output = reinterpret_cast<LV2_Atom*> (atomOutput.data());
    // Before each run the output is reset to an empty chunk whose size is the capacity minus the
    // atom header, telling the plug-in how much it may write.
    output->type = map (LV2_ATOM__Chunk);
    output->size = static_cast<uint32_t> (atomBufferBytes - sizeof (LV2_Atom));

    for (auto& channel : audio)
        std::fill (channel.begin(), channel.end(), 0.0f);
    lilv_instance_run (instance, static_cast<uint32_t> (numSamples));

    // With readMessages false, whatever the plug-in wrote in this block is dropped.
    if (readMessages)
        readNotifyOutput();
}

void MinimalLv2Host::setProperty (const std::string& propertyUri, float value)
{
    // Only queued here; the value reaches the plug-in with the next run.
    pendingSets.emplace_back (propertyUri, value);
}

void MinimalLv2Host::restart()
{
    // The port connections and the announced map are left as they are.
    lilv_instance_deactivate (instance);
    lilv_instance_activate (instance);
}

void MinimalLv2Host::readNotifyOutput()
{
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (atomOutput.data());
    // If the plug-in left the chunk untouched or wrote something other than a sequence, there is
    // nothing to read.
    if (sequence->atom.type != map (LV2_ATOM__Sequence))
        return;

    const LV2_URID objectType = map (LV2_ATOM__Object);
    const LV2_URID setType = map (LV2_PATCH__Set);
    const LV2_URID propertyKey = map (LV2_PATCH__property);
    const LV2_URID valueKey = map (LV2_PATCH__value);
    const LV2_URID uridType = map (LV2_ATOM__URID);
    const LV2_URID floatType = map (LV2_ATOM__Float);

    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        if (event->body.type != objectType)
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (object->body.otype != setType)
            continue;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get (object, propertyKey, &property, valueKey, &value, 0);
        // Only patch:Set objects with a URID property and a float value count; a later value for
        // the same property replaces the earlier one, so the map keeps the latest value per
        // property.
        if (property != nullptr && value != nullptr && property->type == uridType && value->type == floatType)
            announced[unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body)] =
                reinterpret_cast<const LV2_Atom_Float*> (value)->body;
    }
}

} // namespace brevalon::test
