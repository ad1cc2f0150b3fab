<?php
/*
 * Web control pages: the update stream. Makes a named pipe
 * "../../tmp/pipe/pipe<n>" (n drawn from 0 to 100; a name in use is drawn
 * again, a bounded number of times) and sends each line the device writes
 * into it as one server-sent event: the DSP elements the browser may see
 * and the HEARTBEAT elements. The pipe goes when the browser does.
 */
require_once __DIR__ . '/XLogin.php';

const X_PIPE_TRIES = 20;
const X_MAX_LINE = 65536;

XsessionStart(true);
header('Content-Type: text/event-stream');
header('Cache-Control: no-cache');
set_time_limit(0);
ignore_user_abort(false);

function XsendEvent($data)
{
    echo 'data: ' . str_replace(["\r", "\n"], ' ', $data) . "\n\n";
    @ob_flush();
    flush();
}

$folder = __DIR__ . '/../../tmp/pipe';
$pipe = null;
for ($try = 0; $try < X_PIPE_TRIES && $pipe === null; ++$try)
{
    $candidate = $folder . '/pipe' . random_int(0, 100);
    if (!file_exists($candidate) && @posix_mkfifo($candidate, 0600))
        $pipe = $candidate;
}
if ($pipe === null)
{
    XsendEvent('<ERROR>No update pipe</ERROR>');
    exit(0);
}
register_shutdown_function(function() use ($pipe) { @unlink($pipe); });

// Opened for reading and writing, so that the open does not wait for a writer
// and the stream does not end between two writers.
$stream = fopen($pipe, 'r+');
if ($stream === false)
{
    XsendEvent('<ERROR>No update pipe</ERROR>');
    exit(0);
}
stream_set_blocking($stream, false);
$buffer = '';
while (!connection_aborted())
{
    $read = [$stream];
    $none = null;
    if (stream_select($read, $none, $none, 1) > 0)
    {
        $buffer .= (string) fread($stream, X_MAX_LINE);
        while (($end = strpos($buffer, "\n")) !== false)
        {
            $line = substr($buffer, 0, $end);
            $buffer = substr($buffer, $end + 1);
            $event = '';
            if (preg_match_all('/<HEARTBEAT\s+DEV="(0[xX])?([0-9A-Fa-f]{1,16})"[^>]*>/', $line, $beats, PREG_SET_ORDER))
                foreach ($beats as $beat)
                    $event .= '<HEARTBEAT DEV="0x' . strtoupper($beat[2]) . '"></HEARTBEAT>';
            $event .= str_replace("\n", '', XdspElements($line, true));
            if ($event !== '')
                XsendEvent($event);
        }
        if (strlen($buffer) > X_MAX_LINE)
            $buffer = '';
    }
    else
    {
        // A comment keeps the connection checked while the device is quiet.
        echo ": \n\n";
        @ob_flush();
        flush();
    }
}
