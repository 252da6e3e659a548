#!/usr/bin/python3
"""SMTP server for the mail tests: listens on a loopback address and logs one JSON line per event to a file.

Usage: smtp_server.py MODE LOG_FILE CERT KEY USER PASSWORD [ADDRESS [RIVAL]]
MODE starttls: offers STARTTLS and accepts AUTH LOGIN only after it.
MODE plain:    offers no STARTTLS but advertises AUTH in clear, so a client that would send its password in
               clear can be caught.
MODE stop-reading:     as starttls, but after answering DATA with 354 it stops reading and never answers again;
                       its receive buffer is small, so that the client's upload stalls soon after DATA.
MODE stall-after-data: as starttls, but it reads the whole message up to the final dot and never answers it
                       (nor anything after it, QUIT included).
MODE slow-read:        as starttls, but after the first 64 KiB of the message it stops reading until a file
                       named "release" appears beside the log file, then reads the rest as usual.
The server listens on ADDRESS (default 127.0.0.1; "::1" listens on IPv6 only). With a RIVAL address it holds a
race of a client's two connection attempts: it takes the same port on both addresses and fills each one-place
queue with a connection of its own, so that attempts stay unanswered; once the socket table shows an attempt
waiting on each address (logged as ATTEMPTS_WAITING), it empties ADDRESS's queue, where the waiting attempt is
answered at its next try; the attempt on RIVAL is never answered.
Events: EHLO, STARTTLS, AUTH, AUTH_RESULT, MAIL, RCPT; DATA_END when the message's final dot arrives; DATA
for a message taken; DATA_STALLED, DATA_UNANSWERED, DATA_PAUSED, DATA_RELEASED, ATTEMPTS_WAITING for the modes
above.
The chosen port is printed on the first line of stdout; the server runs until its standard input closes.
"""
import asyncio
import base64
import email
import email.policy
import json
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult

mode, log_path, cert, key, user, password = sys.argv[1:7]
address = sys.argv[7] if len(sys.argv) > 7 else "127.0.0.1"
rival = sys.argv[8] if len(sys.argv) > 8 else None
release_path = os.path.join(os.path.dirname(log_path), "release")


# Each event carries the moment it happened on the machine's monotonic clock ("at", seconds), which a test can
# set against its own steady clock.
def log(event, **fields):
    with open(log_path, "a", encoding="utf-8") as out:
        out.write(json.dumps(dict(event=event, at=time.monotonic(), **fields)) + "\n")


class LoggingSMTP(SMTP):
    async def smtp_EHLO(self, hostname):
        log("EHLO", host=hostname)
        return await super().smtp_EHLO(hostname)

    async def smtp_STARTTLS(self, arg):
        log("STARTTLS")
        return await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        log("AUTH", mechanism=(arg or "").split(" ")[0].upper())
        return await super().smtp_AUTH(arg)

    async def smtp_DATA(self, arg):
        if mode == "stop-reading":
            log("DATA_STALLED")
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            self.transport.pause_reading()
            await asyncio.get_running_loop().create_future()  # until the server stops
        reader, self._reader = self._reader, MessageReader(self._reader, pausing=mode == "slow-read")
        try:
            return await super().smtp_DATA(arg)
        finally:
            self._reader = reader


class MessageReader:
    """Reads for the DATA command and tells when the final dot arrives; a pausing one waits for the release
    file, once, after PAUSE_AFTER bytes."""
    PAUSE_AFTER = 64 * 1024

    def __init__(self, reader, pausing):
        self.reader = reader
        self.count = 0
        self.paused = not pausing

    async def hold(self):
        if self.paused or self.count < self.PAUSE_AFTER:
            return
        self.paused = True
        log("DATA_PAUSED", bytes=self.count)
        while not os.path.exists(release_path):
            await asyncio.sleep(0.02)
        log("DATA_RELEASED")

    async def readuntil(self, separator):
        await self.hold()
        line = await self.reader.readuntil(separator)
        self.count += len(line)
        if line == b".\r\n":
            log("DATA_END")
        return line

    async def read(self, count):
        await self.hold()
        data = await self.reader.read(count)
        self.count += len(data)
        return data


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == user and auth_data.password.decode() == password
    log("AUTH_RESULT", mechanism=mechanism, ok=ok, tls=session.ssl is not None)
    return AuthResult(success=ok, handled=False)


def describe_part(part):
    payload = part.get_payload(decode=True) or b""
    return dict(content_type=part.get_content_type(), charset=part.get_content_charset(),
                filename=part.get_filename(), encoding=part.get("Content-Transfer-Encoding"),
                data=base64.b64encode(payload).decode())


class Handler:
    async def handle_MAIL(self, server, session, envelope, address, options):
        log("MAIL", address=address)
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, options):
        log("RCPT", address=address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if mode == "stall-after-data":
            log("DATA_UNANSWERED", size=len(envelope.content))
            await asyncio.get_running_loop().create_future()  # until the client gives up
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        parts = [describe_part(p) for p in message.walk() if not p.is_multipart()]
        log("DATA", subject=str(message["Subject"]), sender=str(message["From"]), to=str(message["To"]),
            sender_name=message["From"].addresses[0].display_name,
            to_names=[a.display_name for a in message["To"].addresses],
            longest_line=max(len(line) for line in envelope.original_content.split(b"\r\n")),
            priority=message["X-Priority"], date=message["Date"], message_id=message["Message-ID"],
            content_type=message.get_content_type(), parts=parts)
        return "250 Message accepted"


class TestController(Controller):
    def __init__(self, listener, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.listener = listener

    def factory(self):
        return LoggingSMTP(self.handler, **self.SMTP_kwargs)

    def _create_server(self):
        return self.loop.create_server(self._factory_invoker, sock=self.listener)


def make_listener(on, port=0):
    family = socket.AF_INET6 if ":" in on else socket.AF_INET
    listener = socket.socket(family, socket.SOCK_STREAM)
    if family == socket.AF_INET6:
        listener.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    if mode == "stop-reading":  # set before listening, so that the connection takes it from the start
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    listener.bind((on, port))
    return listener


def make_listeners():
    """The listener on ADDRESS and, with a rival, one on RIVAL with the same port (another free port is taken
    while RIVAL's is in use)."""
    for _ in range(100):
        listener = make_listener(address)
        if rival is None:
            return listener, None
        try:
            return listener, make_listener(rival, listener.getsockname()[1])
        except OSError:
            listener.close()
    raise OSError("no port is free on both addresses")


def plugged(listener):
    """Lets the listener listen with its one-place queue taken by a connection of its own."""
    listener.listen(0)
    return socket.create_connection(listener.getsockname()[:2])


def waiting_attempts(port):
    """The addresses with a connection attempt to `port` waiting for an answer (SYN-SENT in the socket table);
    an IPv4 address written as an IPv6 one counts as the IPv4 address."""
    found = set()
    for table, family in (("/proc/net/tcp", socket.AF_INET), ("/proc/net/tcp6", socket.AF_INET6)):
        with open(table, encoding="ascii") as lines:
            for line in list(lines)[1:]:
                fields = line.split()
                remote, remote_port = fields[2].split(":")
                if fields[3] != "02" or int(remote_port, 16) != port:
                    continue
                raw = b"".join(int(remote[i:i + 8], 16).to_bytes(4, sys.byteorder) for i in range(0, len(remote), 8))
                text = socket.inet_ntop(family, raw)
                found.add(text[7:] if text.startswith("::ffff:") and "." in text else text)
    return found


def hold_race(listener, rival_listener, port):
    """Answers no attempt until one waits on each address, then lets the one on ADDRESS in at its next try."""
    plug = plugged(listener)
    rival_plug = plugged(rival_listener)
    print(port, flush=True)
    while not {address, rival} <= waiting_attempts(port):
        time.sleep(0.005)
    log("ATTEMPTS_WAITING", addresses=[address, rival])
    listener.accept()[0].close()
    plug.close()
    return rival_plug


kwargs = dict(authenticator=authenticate, auth_exclude_mechanism=["PLAIN"])
if mode != "plain":
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    kwargs.update(tls_context=context, require_starttls=True, auth_require_tls=True)
else:
    kwargs.update(auth_require_tls=False)

listener, rival_listener = make_listeners()
port = listener.getsockname()[1]
if rival_listener:
    rival_plug = hold_race(listener, rival_listener, port)  # kept: the rival's queue stays full
controller = TestController(listener, Handler(), hostname=address, port=port, **kwargs)
controller.start()
if not rival_listener:
    print(port, flush=True)
sys.stdin.read()
if mode in ("stop-reading", "stall-after-data"):
    os._exit(0)  # a stalled session never ends by itself, and would hold up an orderly stop
controller.stop()
