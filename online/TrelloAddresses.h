#pragma once

#include <QStringView>
#include <QUrl>

// Where Trello is reached: its web host (sign-in pages) and its REST API, version 1. The client
// takes them as a value, so tests point it at a loopback server.
struct TrelloAddresses {
    QUrl web;
    QUrl api;

    static TrelloAddresses Public();

    QUrl OAuthRequestToken() const;
    QUrl OAuthAuthorizeToken() const;
    QUrl OAuthAccessToken() const;
    QUrl AuthorizePage() const;
    // Where a member gets the API key and secret of their own account.
    QUrl DeveloperPage() const;

    // A request's resource ("members/me/boards?fields=name") on the API. Parts of the resource
    // come from Trello's replies, so anything that would leave the API's path (a scheme, a host,
    // an absolute path, a ".." segment, a backslash) gives an empty, invalid address.
    QUrl Resource(QStringView resource) const;
};
