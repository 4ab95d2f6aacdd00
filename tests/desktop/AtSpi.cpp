/*
 * Wraps libatspi's calls so that tests can walk the tree of accessible objects without handling
 * references or C strings. ConnectToAccessibilityBus comes first; ApplicationOf then gives a
 * process's root object, and Find searches down from it. The queries pass no error pointer, so a
 * failed one shows only as a fallback value such as an empty name.
 */
#include "tests/desktop/AtSpi.h"

#include "tests/support/Eventually.h"

#include <chrono>
#include <functional>

namespace {

// Takes over a string that libatspi allocated: copies it and frees it. Null becomes an empty
// string, and g_free accepts null.
std::string Owned(gchar* text)
{
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

} // namespace

AtspiRole Accessible::role() const { return atspi_accessible_get_role(object_, nullptr); }

std::string Accessible::roleName() const { return Owned(atspi_accessible_get_role_name(object_, nullptr)); }

std::string Accessible::name() const { return Owned(atspi_accessible_get_name(object_, nullptr)); }

bool Accessible::has(AtspiStateType state) const
{
    AtspiStateSet* states = atspi_accessible_get_state_set(object_);
    const bool found = states && atspi_state_set_contains(states, state);
    if (states)
        g_object_unref(states);
    return found;
}

std::vector<Accessible> Accessible::children() const
{
    std::vector<Accessible> children;
    const gint count = atspi_accessible_get_child_count(object_, nullptr);
    for (gint index = 0; index < count; ++index) {
        // The program may drop a child between the count and this call, so a null one is left out.
        // The new Accessible takes over the reference.
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object_, index, nullptr))
            children.emplace_back(child);
    }
    return children;
}

pid_t Accessible::processId() const { return pid_t(atspi_accessible_get_process_id(object_, nullptr)); }

bool Accessible::Do(const std::string& action) const
{
    AtspiAction* actions = atspi_accessible_get_action_iface(object_);
    if (!actions)
        return false;
    bool done = false;
    const gint count = atspi_action_get_n_actions(actions, nullptr);
    // The loop stops at the first action that succeeds; one of the right name that reports failure
    // does not end the search.
    for (gint index = 0; index < count && !done; ++index) {
        if (Owned(atspi_action_get_action_name(actions, index, nullptr)) == action)
            done = atspi_action_do_action(actions, index, nullptr);
    }
    g_object_unref(actions);
    return done;
}

bool Accessible::Centre(int& x, int& y) const
{
    AtspiComponent* component = atspi_accessible_get_component_iface(object_);
    if (!component)
        return false;
    AtspiRect* extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    g_object_unref(component);
    if (!extents)
        return false;
    // Half the size is added to the top left corner: x 100 with width 51 gives 125. On the failing
    // paths above, x and y are left untouched.
    x = extents->x + extents->width / 2;
    y = extents->y + extents->height / 2;
    g_free(extents);
    return true;
}

std::string ConnectToAccessibilityBus()
{
    // atspi_init gives 0 when it has started and 1 when it was running already; both will do.
    if (atspi_init() > 1)
        return "libatspi could not start";
    AtspiAccessible* desktop = atspi_get_desktop(0);
    // Nothing is cached: each question goes to the program as it is now.
    atspi_accessible_set_cache_mask(desktop, ATSPI_CACHE_NONE);
    GError* error = nullptr;
    // The count itself is not used. Asking for it makes a call over the bus, whose error tells
    // whether anything answers there.
    atspi_accessible_get_child_count(desktop, &error);
    g_object_unref(desktop);
    if (error) {
        const std::string reason = std::string("the accessibility bus did not answer: ") + error->message;
        g_error_free(error);
        return reason;
    }
    return "";
}

Accessible ApplicationOf(pid_t process)
{
    Accessible found;
    Eventually(
        [&] {
            // The desktop is fetched anew on each try, so an application that registers late is
            // seen. The children hold references of their own and outlive the temporary desktop
            // object.
            for (const Accessible& application : Accessible(atspi_get_desktop(0)).children()) {
                if (application.processId() == process)
                    found = application;
            }
            return bool(found);
        },
        std::chrono::seconds(20), "the process's application on the accessibility bus");
    return found;
}

Accessible Find(const Accessible& root, const std::function<bool(const Accessible&)>& matches)
{
    if (matches(root))
        return root;
    // Every step asks the running program, so a search from a high root costs many bus calls. An
    // empty Accessible means that nothing matched.
    for (const Accessible& child : root.children()) {
        if (Accessible found = Find(child, matches))
            return found;
    }
    return Accessible();
}
