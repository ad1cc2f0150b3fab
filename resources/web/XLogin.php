<?php
/*
 * Web control pages: the page login, and the checks the data scripts share.
 *
 * Requested as cgi/XLogin.php?PAGE=<file name>: a page with a password asks
 * for it (the form posts "password" back to the same request) unless this
 * browser has logged in to the page; every other page is redirected to.
 * Only the site's own page files are taken as PAGE.
 *
 * Included by the data scripts (XDSPWrite.php, XDSPRead.php,
 * XDSPReadPage.php, XDSPUpdate.php) for the request checks and the page
 * protection: a parameter is served only when one of the pages showing it
 * is open or logged in to.
 */

const X_CONF_FOLDER = __DIR__ . '/../../conf/';
const X_MAX_CONF_BYTES = 4194304;

/* The text of a configuration file, or null (missing or too big). The files
   are the site's own, read by pattern: the server needs no XML extension. */
function XreadConf($name)
{
    $path = X_CONF_FOLDER . $name;
    if (!is_file($path) || filesize($path) > X_MAX_CONF_BYTES)
        return null;
    $text = file_get_contents($path);
    return $text === false ? null : $text;
}

function XxmlText($text)
{
    return html_entity_decode($text, ENT_QUOTES | ENT_XML1, 'UTF-8');
}

/* The attributes of one element's start tag, their texts decoded. */
function XattributesOf($tag)
{
    $attributes = [];
    preg_match_all('/([A-Z_]+)="([^"]*)"/', $tag, $pairs, PREG_SET_ORDER);
    foreach ($pairs as $pair)
        $attributes[$pair[1]] = XxmlText($pair[2]);
    return $attributes;
}

/* Protected pages: file name => [index, stored password]. */
function XprotectedPages()
{
    static $pages = null;
    if ($pages !== null)
        return $pages;
    $pages = [];
    $conf = XreadConf('password.conf');
    if ($conf === null)
        return $pages;
    preg_match_all('/<PAGE>\s*<PAGE_NAME>([^<]*)<\/PAGE_NAME>\s*<PAGE_INDEX>([0-9]{1,9})<\/PAGE_INDEX>\s*<PASSWORD>([^<]*)<\/PASSWORD>\s*<\/PAGE>/',
                   $conf, $found, PREG_SET_ORDER);
    foreach ($found as $page)
    {
        $stored = XxmlText($page[3]);
        if ($stored !== '')
            $pages[XxmlText($page[1])] = [(int) $page[2], $stored];
    }
    return $pages;
}

function XsessionStart($readOnly)
{
    if (session_status() === PHP_SESSION_ACTIVE)
        return;
    session_start($readOnly ? ['read_and_close' => true] : []);
}

/* Whether the browser may see the page of the index (open, or logged in to). */
function XpageIndexAllowed($index)
{
    foreach (XprotectedPages() as $name => $page)
        if ($page[0] === $index && empty($_SESSION['XLoggedIn'][$name]))
            return false;
    return true;
}

/* Whether the password typed matches the stored "sha256:salt:hash". */
function XpasswordMatches($stored, $typed)
{
    $parts = explode(':', $stored, 3);
    if (count($parts) !== 3 || $parts[0] !== 'sha256')
        return false;
    return hash_equals($parts[2], hash('sha256', $parts[1] . $typed));
}

/* An ERROR answer: the element with its escaped text. */
function XanswerError($text)
{
    header('Content-Type: text/xml; charset=utf-8');
    echo '<?xml version="1.0" encoding="utf-8" ?>' . "\n" . '<ERROR>' . htmlspecialchars($text, ENT_XML1 | ENT_QUOTES, 'UTF-8')
        . '</ERROR>';
    exit(0);
}

/* The checked parameter of one binding; an ERROR answer for a bad one. */
function XrequestParameter($name, $pattern)
{
    $value = isset($_GET[$name]) && is_string($_GET[$name]) ? $_GET[$name] : '';
    if (!preg_match($pattern, $value))
        XanswerError('Invalid parameter ' . $name);
    return $value;
}

function XrequestNumber($name, $min, $max)
{
    $value = XrequestParameter($name, '/^-?[0-9]{1,10}$/D');
    $number = (int) $value;
    if ($number < $min || $number > $max)
        XanswerError('Invalid parameter ' . $name);
    return (string) $number;
}

/* DEV, NAME, MT, MOD, CH, AUX and PARAM of the request, checked. */
function XrequestBinding()
{
    return [
        'DEV' => strtoupper(substr(XrequestParameter('DEV', '/^0[xX][0-9A-Fa-f]{12}$/D'), 2)),
        'NAME' => XrequestParameter('NAME', '/^[A-Za-z0-9_]{1,8}$/D'),
        'MT' => XrequestNumber('MT', 0, 255),
        'MOD' => XrequestNumber('MOD', 0, 65535),
        'CH' => XrequestNumber('CH', 0, 255),
        'AUX' => XrequestNumber('AUX', 0, 255),
        'PARAM' => XrequestNumber('PARAM', 0, 65535),
    ];
}

/* The key of a binding as the parameter list and the device programs give it. */
function XbindingKey($dev, $name, $mt, $mod, $ch, $aux, $param)
{
    $hex = strtoupper(preg_replace('/^0[xX]/', '', (string) $dev));
    return implode('|', [$hex, (string) $name, (int) $mt, (int) $mod, (int) $ch, (int) $aux, (int) $param]);
}

/* Binding key => page indices, from the web server's parameter list. */
function XparameterPages()
{
    static $pages = null;
    if ($pages !== null)
        return $pages;
    $pages = [];
    $conf = XreadConf('webserver.conf');
    if ($conf === null || !preg_match_all('/<DSP\s[^>]*>/', $conf, $found))
        return $pages;
    foreach ($found[0] as $tag)
    {
        $dsp = XattributesOf($tag);
        foreach (['DEV', 'NAME', 'MT', 'MOD', 'CH', 'AUX', 'PARAM', 'PAGE'] as $name)
            if (!isset($dsp[$name]))
                continue 2;
        $key = XbindingKey($dsp['DEV'], $dsp['NAME'], $dsp['MT'], $dsp['MOD'], $dsp['CH'], $dsp['AUX'], $dsp['PARAM']);
        $indices = [];
        foreach (explode(',', $dsp['PAGE']) as $page)
            if (trim($page) !== '')
                $indices[] = (int) trim($page);
        $pages[$key] = $indices;
    }
    return $pages;
}

/* Whether the browser may read or write the parameter: it is on a page it may see. */
function XparameterAllowed($key)
{
    $pages = XparameterPages();
    if (!isset($pages[$key]))
        return false;
    foreach ($pages[$key] as $index)
        if (XpageIndexAllowed($index))
            return true;
    return false;
}

/* Runs a device program with its arguments (no shell); its output lines, or null. */
function XrunProgram(array $command, $timeoutSeconds = 5)
{
    $process = proc_open($command, [0 => ['pipe', 'r'], 1 => ['pipe', 'w'], 2 => ['pipe', 'w']], $pipes);
    if (!is_resource($process))
        return null;
    fclose($pipes[0]);
    stream_set_blocking($pipes[1], false);
    $output = '';
    $until = microtime(true) + $timeoutSeconds;
    while (!feof($pipes[1]) && microtime(true) < $until && strlen($output) < 4194304)
    {
        $read = [$pipes[1]];
        $none = null;
        if (stream_select($read, $none, $none, 0, 200000) > 0)
            $output .= (string) fread($pipes[1], 65536);
    }
    fclose($pipes[1]);
    fclose($pipes[2]);
    $status = proc_close($process);
    return $status === 0 ? preg_split('/\r?\n/', $output) : null;
}

/* The DSP elements of a text, each written again from its checked attributes. */
function XdspElements($text, $onlyAllowed)
{
    $result = '';
    if (!preg_match_all('/<DSP\s[^>]*>/', $text, $found))
        return $result;
    foreach ($found[0] as $element)
    {
        $attributes = XattributesOf($element);
        foreach (['DEV', 'NAME', 'MT', 'MOD', 'CH', 'AUX', 'PARAM', 'V'] as $name)
            if (!isset($attributes[$name]))
                continue 2;
        if (!preg_match('/^(0[xX])?[0-9A-Fa-f]{1,16}$/D', $attributes['DEV']) || !preg_match('/^-?[0-9]{1,10}$/D', $attributes['V']))
            continue;
        $key = XbindingKey($attributes['DEV'], $attributes['NAME'], $attributes['MT'], $attributes['MOD'], $attributes['CH'],
                           $attributes['AUX'], $attributes['PARAM']);
        if ($onlyAllowed && !XparameterAllowed($key))
            continue;
        $line = '<DSP';
        foreach (['DEV', 'NAME', 'MT', 'MOD', 'CH', 'AUX', 'PARAM', 'V'] as $name)
        {
            $value = $name === 'DEV' ? '0x' . strtoupper(preg_replace('/^0[xX]/', '', $attributes['DEV'])) : $attributes[$name];
            $line .= ' ' . $name . '="' . htmlspecialchars($value, ENT_XML1 | ENT_QUOTES, 'UTF-8') . '"';
        }
        $result .= $line . "></DSP>\n";
    }
    return $result;
}

/* --- the login page ----------------------------------------------------------------------------- */

function XloginPage($title, $body)
{
    header('Content-Type: text/html; charset=utf-8');
    echo "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" . htmlspecialchars($title) . "</title>\n"
        . "<link rel=\"stylesheet\" href=\"../styles/XHome.css\" />\n</head>\n<body>\n" . $body . "</body>\n</html>\n";
}

function XredirectTo($location)
{
    header('Location: ' . $location);
    exit(0);
}

function XloginMain()
{
    $page = isset($_GET['PAGE']) && is_string($_GET['PAGE']) ? $_GET['PAGE'] : '';
    // Only a page file of the site: no folders, no control or quote characters.
    if (!preg_match('/^[^\/\\\\\x00-\x1f\x7f"\'<>`]{1,200}\.html$/D', $page) || $page === 'index.html'
        || !is_file(__DIR__ . '/../' . $page))
        XredirectTo('../index.html');

    XsessionStart(false);
    $pages = XprotectedPages();
    if (!isset($pages[$page]) || !empty($_SESSION['XLoggedIn'][$page]))
        XredirectTo('../' . rawurlencode($page));

    $here = htmlspecialchars('XLogin.php?PAGE=' . rawurlencode($page));
    if (isset($_POST['password']) && is_string($_POST['password']))
    {
        if (XpasswordMatches($pages[$page][1], $_POST['password']))
        {
            session_regenerate_id(true);
            $_SESSION['XLoggedIn'][$page] = true;
            XredirectTo('../' . rawurlencode($page));
        }
        XloginPage('Login Error',
                   "<div class=\"XHeader\">\n<p>Incorrect Password</p></div>\n<div class=\"XLoginForm\">\n"
                   . "<input class=\"XLoginButton\" type=\"button\" value=\"Back\" onClick=\"history.back()\">\n"
                   . "<input class=\"XLoginButton\" type=\"button\" value=\"Home\" onClick=\"window.location='../index.html'\">\n"
                   . "</div>\n");
        return;
    }
    XloginPage('Control Page Login',
               "<div class=\"XHeader\">\n<p>Please enter password for control page</p></div>\n"
               . "<form class=\"XLoginForm\" method=\"post\" action=\"" . $here . "\">\n"
               . "<input type=\"password\" name=\"password\" autofocus>\n"
               . "<input class=\"XLoginButton\" type=\"submit\" value=\"Login\">\n</form>\n");
}

if (realpath($_SERVER['SCRIPT_FILENAME'] ?? '') === realpath(__FILE__))
    XloginMain();
