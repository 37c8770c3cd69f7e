// Building ReadAll and checking the shape of what comes back before reading it.
#include "platform/appearance/portal_reply.h"

#include <QDBusArgument>
#include <QDBusMetaType>

namespace portal_reply {

void registerTypes() { qDBusRegisterMetaType<portal_values::Namespaces>(); }

QDBusMessage readAllCall() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("ReadAll"));
    call << portal_values::namespacesRead();
    call.setAutoStartService(false);
    return call;
}

std::optional<portal_values::Namespaces> namespacesIn(const QDBusMessage& reply) {
    // The signature stands for exactly one argument, a map from strings to maps of variants, so
    // after this check constFirst has an element to return and the stream operator meets the
    // layout it expects. An error reply is turned away by its type.
    if (reply.type() != QDBusMessage::ReplyMessage ||
        reply.signature() != QLatin1String("a{sa{sv}}")) {
        return std::nullopt;
    }
    registerTypes();
    portal_values::Namespaces namespaces;
    reply.arguments().constFirst().value<QDBusArgument>() >> namespaces;
    return namespaces;
}

}  // namespace portal_reply
