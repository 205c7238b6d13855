// SPDX-License-Identifier: Apache-2.0
#include "server/http/ApiRoutes.h"

#include "server/http/AnswerForms.h"
#include "server/http/CompressionStep.h"
#include "server/http/EntityTagStep.h"
#include "server/http/IdempotencyStep.h"
#include "server/http/RequestBodies.h"
#include "server/http/RouteAdaptor.h"
#include "server/http/SessionCheck.h"

// Sets up the router in two stages: first the session check, the optional caller limit and the
// steps that answers run through, then the routes. Most routes tie an entry of the api table to a
// ServerOperations member, with a reader when the request has a body and a writer for the answer.
// The two pointers in the access settings may be null, which leaves out the caller limit or keeps
// no answers.
void addApiRoutes(Router& router, ServerOperations& operations, const ApiAccess& access) {
    router.requireSession(sessionCheck(operations.sessions(), access.trustUserHeader));
    if (access.callers) {
        router.limitAccountCalls(callerLimit(*access.callers));
    }
    router.runThrough(compressionStep());
    router.runThrough(idempotencyStep(operations.idempotencyKeys()));
    // Stands in when no cache is given, so the step needs no null case. With a budget of 0 each
    // entry costs more than is allowed, so keep() stores nothing and find() misses. It is static
    // because the step goes on using it after this function returns.
    static AnswerCache keepingNothing(0);
    router.runThrough(entityTagStep(operations, access.answers ? *access.answers : keepingNothing));
    using Ops = ServerOperations;
    RouteAdaptor routes(router, operations);

    routes.add(api::login, &Ops::login, readCredentialsBody, signedInAnswer);
    // Credential creation and logout are added to the router directly, with handlers built on the
    // sessions alone instead of a ServerOperations member.
    router.add(api::createCredentials, credentialCreationRoute(operations.sessions()));
    router.add(api::logout, logoutRoute(operations.sessions()));
    // {"idUsuario": id, "token": setup token}
    routes.add(api::createUser, &Ops::createUser, readUserBody, signedInAnswer);

    routes.add(api::createCenters, &Ops::createCenters, readCenterBody, idForm("idCentro"));
    routes.add(api::getCenter, &Ops::getCenter, centerAnswer);

    // Clients are written one at a time from the row being read, so this takes a writer of single
    // elements where the other lists take one for the whole vector.
    routes.addList(api::getClientsCenter, &Ops::getClientsCenter, writeClient);
    routes.add(api::getClientInformation, &Ops::getClientInformation, clientAnswer);
    routes.add(api::createClient, &Ops::createClient, readClientBody, idForm("idAbonado"));
    // Shares its body reader with createClient, but answers the whole client instead of its id.
    routes.add(api::updateClient, &Ops::updateClient, readClientBody, clientAnswer);
    routes.add(api::importClients, &Ops::importClients, readClientImportBody, clientImportAnswer);

    routes.add(api::createReceipt, &Ops::createReceipt, readReceiptBody, feeAnswer);
    routes.add(api::getReceiptForUser, &Ops::getReceiptForUser, feeAnswer);

    routes.add(api::getEquipmentsForCenter, &Ops::getEquipmentsForCenter, equipmentAnswer);
    routes.add(api::createEquipment, &Ops::createEquipment, readEquipmentBody,
               idForm("idEquipamiento"));
    routes.add(api::createReservationForEquipment, &Ops::createReservationForEquipment,
               readReservationBody, idForm("idReserva"));
    routes.add(api::cancelReservation, &Ops::cancelReservation, doneAnswer);
    routes.add(api::updateEquipment, &Ops::updateEquipment, readEquipmentUpdateBody, itemAnswer);
    routes.add(api::deleteEquipment, &Ops::deleteEquipment, doneAnswer);

    // The pending and paid writers take the same record type, so swapping them would compile and
    // send the wrong form.
    routes.add(api::getPendingPayments, &Ops::getPendingPayments, pendingAnswer);
    routes.add(api::getPaidPayments, &Ops::getPaidPayments, paidAnswer);
    routes.add(api::createPayment, &Ops::createPayment, readPaymentBody, idForm("idPagoAbonado"));
    routes.add(api::getMonthSummary, &Ops::getMonthSummary, summaryAnswer);
    routes.add(api::getDebts, &Ops::getDebts, debtsAnswer);
    routes.add(api::voidPayment, &Ops::voidPayment, doneAnswer);

    routes.add(api::saveCreditorData, &Ops::saveCreditorData, readCreditorDataBody,
               creditorDataAnswer);
    routes.add(api::getCreditorData, &Ops::getCreditorData, creditorDataAnswer);
    routes.add(api::saveMandate, &Ops::saveMandate, readMandateBody, mandateAnswer);
    routes.add(api::getMandate, &Ops::getMandate, mandateAnswer);
    routes.add(api::cancelMandate, &Ops::cancelMandate, doneAnswer);
    // createdRemittanceAnswer and remittanceAnswer also accept the same record; here the excluded
    // clients are reported, and getRemittance gives the debits.
    routes.add(api::createRemittance, &Ops::createRemittance, readRemittanceBody,
               createdRemittanceAnswer);
    routes.add(api::getRemittancesCenter, &Ops::getRemittancesCenter, remittancesAnswer);
    routes.add(api::getRemittance, &Ops::getRemittance, remittanceAnswer);
    // This writer returns a ServerAnswer, which lets the file go out as XML.
    routes.add(api::getRemittanceFile, &Ops::getRemittanceFile, remittanceFileAnswer);
    routes.add(api::markRemittanceCollected, &Ops::markRemittanceCollected, readAnyObjectBody,
               doneAnswer);
    routes.add(api::returnDebit, &Ops::returnDebit, readDebitReturnBody, doneAnswer);
}
